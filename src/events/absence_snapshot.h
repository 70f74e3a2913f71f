#pragma once

#include <map>

#include "core/worktime/day_string.h"

// An absence overwrites the days it is paid for, so its row keeps the time sheets as they stood
// without it: that of the month it starts in, and that of the next when it reaches there.

namespace meldrux {

// One employee's time sheets of the months before the open one, as the snapshots of his new
// absences read them: nothing entered while the open month is held changes those (their time
// sheets are done), so an import that enters many of his absences reads each month once.
class ClosedMonthSheets {
 public:
  TimeSheet Of(int employee, QDate month);

 private:
  std::map<QDate, TimeSheet> read_;
};

// The snapshot's columns for an event that was `former` (no row when it is new), before its days
// are marked. None when it is no absence, or still touches the same months. `closed` keeps the
// time sheets of closed months that it reads, for the next event of the same employee.
Params SnapshotValues(const Record& event, const Row& former, ClosedMonthSheets* closed = nullptr);

// What a stored absence has kept of a month; empty when it has nothing.
DayString SnapshotOfMonth(const Record& absence, QDate month);

}  // namespace meldrux
