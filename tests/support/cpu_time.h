#pragma once

#include <QCoreApplication>
#include <QtGlobal>
#include <ctime>
#include <functional>
#include <iostream>

namespace meldrux {

// The processor time of the whole process, the database engine's threads included, in
// milliseconds. The tests run many at once, so what a piece of work costs is told by this and not
// by the clock on the wall; the benchmark measures the wall.
inline qint64 CpuMilliseconds() { return qint64{std::clock()} * 1000 / CLOCKS_PER_SEC; }

// The processor time of the work and of the events it leaves to be handled, printed for the record.
inline qint64 Timed(const char* what, const std::function<void()>& work) {
  const qint64 start = CpuMilliseconds();
  work();
  QCoreApplication::processEvents();
  const qint64 spent = CpuMilliseconds() - start;
  std::cout << what << ": " << spent << " ms\n";
  return spent;
}

}  // namespace meldrux
