#pragma once

#include <QStringList>
#include <initializer_list>
#include <vector>

// The benchmark program, run by the tests that kill work half way: it does the work in a process
// of its own, which a kill ends as a power cut would.

namespace meldrux {

// Runs the benchmark program to its end, expecting success; gives how long that took in ms.
qint64 RunBench(const QStringList& arguments);

// Where the work is killed: at its nth line of progress, which the program itself counts, or after
// so many ms, which may fall inside a statement or a commit.
struct KillPoint {
  int line = 0;
  qint64 delay = 0;
};

// Those lines, and four points in time spread over a run of `run_time` ms, the start of the
// program included.
std::vector<KillPoint> KillPoints(std::initializer_list<int> lines, qint64 run_time);

// Runs the work until it is killed, unless it has finished by then.
void KillBench(QStringList arguments, const KillPoint& point);

}  // namespace meldrux
