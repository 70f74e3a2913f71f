#pragma once

#include "events/event_row.h"

// The working year for which an employee's vacation is counted: `VAC_PERIOD_FROM` to
// `VAC_PERIOD_TO` of his card. One who has none is left without. Nothing is committed here.

namespace meldrux {

// Puts into `DAT_1` and `DAT_2` the working year in which the vacation ends.
void SetVacationWorkYear(EventRow& vacation);

// For a saved vacation that was `former` (no row when it is new). Unpaid leave puts the year off by
// its days; an annual vacation or a compensation that ends after it moves the card on to that year.
void UpdateVacationPeriod(const Record& vacation, const Record& former);

// For a deleted vacation.
void RestoreVacationPeriod(const Record& vacation);
// For an unpaid leave of which so many days were taken away, as by a sick leave that cuts it.
void GiveBackUnpaidDays(const Record& vacation, int days);

}  // namespace meldrux
