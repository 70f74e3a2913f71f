#include "support/bench_program.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

namespace meldrux {
namespace {

QString BenchProgram() {
  return QCoreApplication::applicationDirPath() + "/../bench/meldrux_bench";
}

}  // namespace

qint64 RunBench(const QStringList& arguments) {
  QProcess bench;
  QElapsedTimer timer;
  timer.start();
  bench.start(BenchProgram(), arguments);
  EXPECT_TRUE(bench.waitForFinished(120'000)) << arguments.join(' ').toStdString();
  EXPECT_EQ(bench.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(bench.exitCode(), 0) << bench.readAllStandardError().toStdString();
  return timer.elapsed();
}

std::vector<KillPoint> KillPoints(std::initializer_list<int> lines, qint64 run_time) {
  std::vector<KillPoint> points;
  for (const int line : lines) points.push_back({.line = line});
  for (int fifth = 1; fifth <= 4; ++fifth) points.push_back({.delay = run_time * fifth / 5});
  return points;
}

void KillBench(QStringList arguments, const KillPoint& point) {
  if (point.line > 0) arguments << "--kill-at-line" << QString::number(point.line);
  QProcess bench;
  bench.start(BenchProgram(), arguments);
  ASSERT_TRUE(bench.waitForStarted());
  if (point.line > 0) {
    ASSERT_TRUE(bench.waitForFinished(120'000));
    EXPECT_EQ(bench.exitStatus(), QProcess::CrashExit) << "the line was never reached";
  } else if (!bench.waitForFinished(static_cast<int>(point.delay))) {
    bench.kill();  // SIGKILL: nothing is cleaned up.
    bench.waitForFinished();
  }
}

}  // namespace meldrux
