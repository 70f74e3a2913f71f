#include "support/bench_program.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace meldrux {
namespace {

QString BenchProgram() {
  return QCoreApplication::applicationDirPath() + "/../bench/meldrux_bench";
}

// Starts the program on the file that its second argument names, with its temporary folder
// beside that file.
void Start(QProcess& bench, const QStringList& arguments) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (arguments.size() > 1) {
    const QString temporary = QFileInfo(arguments[1]).absoluteDir().filePath("temporary");
    EXPECT_TRUE(QDir().mkpath(temporary));
    environment.insert("TMPDIR", temporary);
  }
  bench.setProcessEnvironment(environment);
  bench.start(BenchProgram(), arguments);
}

// What the program said; it has ended well.
QString RunToItsEnd(const QStringList& arguments) {
  QProcess bench;
  Start(bench, arguments);
  EXPECT_TRUE(bench.waitForFinished(120'000)) << arguments.join(' ').toStdString();
  EXPECT_EQ(bench.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(bench.exitCode(), 0) << bench.readAllStandardError().toStdString();
  return QString::fromUtf8(bench.readAllStandardOutput());
}

}  // namespace

StartedBench::StartedBench(const QString& command, const QString& database) {
  Start(process_, {command, database});
  EXPECT_TRUE(process_.waitForStarted());
}

bool StartedBench::WaitUntilWorking() {
  // The program says so on a line of its own.
  while (!process_.canReadLine()) {
    if (!process_.waitForReadyRead(120'000)) return false;
  }
  return process_.readLine().trimmed() == "working";
}

std::pair<bool, QString> StartedBench::Finish() {
  EXPECT_TRUE(process_.waitForFinished(120'000));
  const bool done = process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
  return {done, QString::fromUtf8(process_.readAllStandardError())};
}

std::pair<BenchOutcome, BenchOutcome> RunTwoBenches(const QString& database, const QString& first,
                                                    const QString& second, int delay_ms) {
  StartedBench one(first, database);
  QThread::msleep(delay_ms);
  StartedBench other(second, database);
  return {one.Finish(), other.Finish()};
}

qint64 RunBench(const QStringList& arguments) {
  QElapsedTimer timer;
  timer.start();
  RunToItsEnd(arguments);
  return timer.elapsed();
}

qint64 RunBenchWork(const QStringList& arguments) {
  static const QRegularExpression kSeconds(R"(seconds=([0-9.]+))");
  const QRegularExpressionMatch told = kSeconds.match(RunToItsEnd(arguments));
  EXPECT_TRUE(told.hasMatch());
  return qRound64(told.captured(1).toDouble() * 1000);
}

std::vector<KillPoint> KillPoints(std::initializer_list<int> lines, qint64 run_time) {
  std::vector<KillPoint> points;
  for (const int line : lines) points.push_back({.line = line});
  for (int fifth = 1; fifth <= 4; ++fifth) points.push_back({.delay = run_time * fifth / 5});
  return points;
}

std::vector<KillPoint> KillPointsInWork(const std::vector<int>& lines, qint64 work_time) {
  std::vector<KillPoint> points = KillPoints({}, work_time);
  for (KillPoint& point : points) point.in_work = true;
  for (const int line : lines) points.push_back({.line = line});
  return points;
}

bool KillBench(QStringList arguments, const KillPoint& point) {
  if (point.line > 0) arguments << "--kill-at-line" << QString::number(point.line);
  if (point.records > 0) arguments << "--kill-after-records" << QString::number(point.records);
  QProcess bench;
  Start(bench, arguments);
  EXPECT_TRUE(bench.waitForStarted());
  if (point.line > 0 || point.records > 0) {
    EXPECT_TRUE(bench.waitForFinished(120'000));
    EXPECT_EQ(bench.exitStatus(), QProcess::CrashExit) << "the point was never reached";
    return bench.exitStatus() == QProcess::CrashExit;
  }
  if (point.in_work) {
    // The program says so on a line of its own as its work starts.
    while (!bench.canReadLine() && bench.waitForReadyRead(120'000)) {
    }
    const bool working = bench.readLine().trimmed() == "working";
    EXPECT_TRUE(working) << "the work never started";
    if (!working) return false;
  }
  if (bench.waitForFinished(static_cast<int>(point.delay))) return false;
  bench.kill();  // SIGKILL: nothing is cleaned up.
  bench.waitForFinished();
  return true;
}

}  // namespace meldrux
