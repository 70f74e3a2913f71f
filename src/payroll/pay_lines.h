#pragma once

#include "platform/db/data_set.h"

// The pay lines that the calculation sheet and the archive list, and what follows from changing
// them. Each list has its lines one by one and summed by pay code.

namespace meldrux {

// The open month's lines of the employee `:ISN`: all from the open month on, or with
// `N_PRM.ONLY_CUR_CALC` only those of the open month itself.
QString OpenMonthLinesSql();
QString OpenMonthLineSumsSql();
// The lines of the closed month's row `:ISN` of `A_ARC`.
QString ArchivedLinesSql();
QString ArchivedLineSumsSql();

struct LineTotals {
  double gross = 0;     // The "+" lines.
  double paid_out = 0;  // By each code's sign in the payout, as the bank files count it.
  double employer = 0;  // "US".
};

// Of lines with the columns `PM`, `PLUS`, `SIFRS` and `SUMMA`.
LineTotals TotalsOf(const Rows& lines);

// After a line of the open month was changed or deleted: the employee's payout, employer's
// contribution and status follow all his lines.
void UpdateEmployeeMonth(int employee);
void DeleteOpenMonthLine(int line);

// Brings `A_ARC.SUMMA_IZM` of a closed month's row into line with its lines; true when it changed.
bool UpdateArchivePaidSum(int isarc);

}  // namespace meldrux
