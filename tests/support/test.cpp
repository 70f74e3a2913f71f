#include "support/test.h"

#include <QCoreApplication>
#include <QProcess>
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

void RunOnSmallFilesystem(const QString& folder, const QString& child) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("MELDRUX_TEST_FULL", folder);
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::MergedChannels);
  // In a mount namespace of its own, so that its filesystem goes with it.
  program.start("unshare", {"--mount", "--propagation", "private", "sh", "-c",
                            R"(mount -t tmpfs -o size=4m tmpfs "$0" && exec "$@")", folder,
                            QCoreApplication::applicationFilePath(), "--gtest_filter=" + child});
  ASSERT_TRUE(program.waitForFinished(120'000));
  const QString said = QString::fromUtf8(program.readAll());
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
  EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
  EXPECT_TRUE(said.contains("[  PASSED  ] 1 test")) << said.toStdString();
}

}  // namespace meldrux
