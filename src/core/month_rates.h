#pragma once

#include "platform/db/record.h"

// Each month's rates, limits and reliefs: its row of `A_ARCPRM`.

namespace meldrux {

// The row of the month in which a date lies, or no row.
Row MonthRatesRow(QDate month);

// One column, in single precision, of the month that lies so many months from the open one (-1 is
// the month before). A month without a row has the open month's values; NULL is 0.
double GetArcPrmValue(const QString& column, int month_offset = 0);

// The months over which earnings are averaged; 0 when that month does not say.
int GetArcPrmMenVa(QDate month);

// Gives the open month its row when it has none: a copy of the nearest earlier month's, or else of
// the nearest later one's. It is logged, and so committed, unless a UnitOfWork is open.
void CreateArcPrmForMonth();

// A month's rates as a copy of another month's, or without rates when there is none to copy. The
// corrections of earlier months are switched on or off, never unknown, and from 2017 every month is
// kept in euro.
Row CopyMonthRates(const Row& model, QDate month);

// The tax and contribution rates of a row, as the audit log quotes them.
QString MonthRatesNote(const Record& rates);

}  // namespace meldrux
