#pragma once

#include <QtGlobal>
#include <ctime>

namespace meldrux {

// The processor time of the whole process, the database engine's threads included, in
// milliseconds. The tests run many at once, so what a piece of work costs is told by this and not
// by the clock on the wall; the benchmark measures the wall.
inline qint64 CpuMilliseconds() { return qint64{std::clock()} * 1000 / CLOCKS_PER_SEC; }

}  // namespace meldrux
