#pragma once

#include <QProcess>
#include <QStringList>
#include <initializer_list>
#include <vector>

// The benchmark program, run by the tests that kill work half way: it does the work in a process
// of its own, which a kill ends as a power cut would.

namespace meldrux {

// Runs the benchmark program to its end, expecting success; gives how long that took in ms.
qint64 RunBench(const QStringList& arguments);
// The same, giving how long the work itself took, as the program tells it.
qint64 RunBenchWork(const QStringList& arguments);

// Where the work is killed: at its nth line of progress, or once an import has committed its nth
// record, both of which the program itself counts, or after so many ms, which may fall inside a
// statement or a commit. The ms count from the program's start, or from the start of its work when
// `in_work`.
struct KillPoint {
  int line = 0;
  int records = 0;
  qint64 delay = 0;
  bool in_work = false;
};

// Those lines, and four points in time spread over a run of `run_time` ms, the start of the
// program included.
std::vector<KillPoint> KillPoints(std::initializer_list<int> lines, qint64 run_time);
// Those lines, and four points in time spread over the work's own `work_time` ms.
std::vector<KillPoint> KillPointsInWork(const std::vector<int>& lines, qint64 work_time);

// Each program's temporary folder is one beside the database or the file it works on, inside the
// test's own folder: one that is killed leaves what it had there, which goes with the test's.

// The benchmark program doing one piece of work on a database, beside this one.
class StartedBench {
 public:
  StartedBench(const QString& command, const QString& database);
  // Until the program has read the database and starts its work; false when it never does.
  bool WaitUntilWorking();
  // Whether the work was done, and what the program told its user.
  std::pair<bool, QString> Finish();

 private:
  QProcess process_;
};

// Whether a program did its work, and what it told its user.
using BenchOutcome = std::pair<bool, QString>;

// Two pieces of work on one database: the first started, and after so many ms the second; what
// each ended with.
std::pair<BenchOutcome, BenchOutcome> RunTwoBenches(const QString& database, const QString& first,
                                                    const QString& second, int delay_ms);

// Runs the work until it is killed, unless it has finished by then. True when it was killed
// before its end.
bool KillBench(QStringList arguments, const KillPoint& point);

}  // namespace meldrux
