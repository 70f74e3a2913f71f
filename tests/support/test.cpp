#include "support/test.h"

#include <QSettings>

#include "platform/widgets/window.h"

namespace meldrux {

Test::Test() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.Path()); }

Test::~Test() = default;

void Test::TearDown() { DestroyWindows(); }

DatabaseTest::DatabaseTest(const QString& script) {
  Db().Create({.path = folder.File("test.fdb"), .forced_writes = false});
  Db().ExecuteScript(script);
}

QStringList ColumnTexts(const QString& sql, const Params& params) {
  QStringList texts;
  for (const Row& row : Db().Select(sql, params)) texts << ValueText(row.Values().first());
  return texts;
}

QString ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& error) {
    return error.Message();
  }
  return {};
}

}  // namespace meldrux
