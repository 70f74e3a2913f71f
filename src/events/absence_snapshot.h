#pragma once

#include "core/worktime/day_string.h"

// An absence overwrites the days it is paid for, so its row keeps the time sheets as they stood
// without it: that of the month it starts in, and that of the next when it reaches there.

namespace meldrux {

// The snapshot's columns for an event that was `former` (no row when it is new), before its days
// are marked. None when it is no absence, or still touches the same months.
Params SnapshotValues(const Record& event, const Row& former);

// What a stored absence has kept of a month; empty when it has nothing.
DayString SnapshotOfMonth(const Record& absence, QDate month);

}  // namespace meldrux
