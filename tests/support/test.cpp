#include "support/test.h"

#include <QCoreApplication>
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

void StartChildTest(QProcess& process, const QString& child_test,
                    const std::vector<std::pair<QString, QString>>& settings) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const auto& [name, value] : settings) environment.insert(name, value);
  process.setProcessEnvironment(environment);
  process.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + child_test});
  ASSERT_TRUE(process.waitForStarted()) << child_test.toStdString();
}

}  // namespace meldrux
