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

// Within the present transaction, which should be new, before a line of the employee is changed
// or deleted on the sheet read for `read_for`: holds the month and his row. Throws an Error for the
// user, and nothing is to be written, when another user has closed that month since, closes it or
// calculates him now, or when his pay of the month is closed, whose lines stay as they were closed.
void HoldLineForChange(int employee, QDate read_for);
// Runs a change that holds as above; when it was refused because the month had moved on, the
// program's parameters are read again, so that what is shown next is the month now open.
void FollowOpenMonth(const std::function<void()>& change);
// Deletes the line, after the hold above, and commits. Nothing when it is gone already.
void DeleteOpenMonthLine(int line, QDate read_for);

// Brings `A_ARC.SUMMA_IZM` of a closed month's row into line with its lines; true when it changed.
bool UpdateArchivePaidSum(int isarc);

}  // namespace meldrux
