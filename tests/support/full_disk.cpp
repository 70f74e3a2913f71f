#include "support/full_disk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace meldrux {
namespace {

constexpr char kFullDisk[] = "MELDRUX_TEST_FULL";

}  // namespace

QString FullDisk() { return qEnvironmentVariable(kFullDisk); }

void FillDisk(const QString& folder) {
  QFile filler(QDir(folder).filePath("filler"));
  ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
  const QByteArray block(1 << 16, 'x');
  while (filler.write(block) == block.size() && filler.flush()) {
  }
}

bool CanMountADisk() { return ::geteuid() == 0; }

void RunOnAFullDisk(const QString& folder, int megabytes, const QString& child_test) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kFullDisk, folder);
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::MergedChannels);
  // In a mount namespace of its own, so that its filesystem goes with it.
  const QString mount =
      QString(R"(mount -t tmpfs -o size=%1m tmpfs "$0" && exec "$@")").arg(megabytes);
  program.start("unshare",
                {"--mount", "--propagation", "private", "sh", "-c", mount, folder,
                 QCoreApplication::applicationFilePath(), "--gtest_filter=" + child_test});
  ASSERT_TRUE(program.waitForFinished(120'000));
  const QString said = QString::fromUtf8(program.readAll());
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
  EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
  EXPECT_TRUE(said.contains("[  PASSED  ] 1 test")) << said.toStdString();
}

}  // namespace meldrux
