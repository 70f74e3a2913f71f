#pragma once

#include <QDate>
#include <optional>

#include "platform/db/record.h"

// Corrections of closed months by hand: an employee's month added or removed, a month's employees
// cleared, and figures filled in for all of a month's employees.

namespace meldrux {

// Puts the employee into a closed month, with his card as it stands now. Gives the new row's key.
int AddEmployeeToClosedMonth(int employee, int isarcprm);

// Refuses, as an Error for the user, the deletion from a closed month's card of an event that runs
// from that month on into `open_month`: the closing carried it there, the closed month keeps its
// part, and the open month's is deleted among that month's changes.
void RequireNotCarried(const Record& event, QDate open_month);

// Deletes the event `key` from a closed month's card as the register deletes one, for
// `open_month`, the month the card read as open: the month held first, then the event read again
// and refused when the closing carried it on; its days and vacation are given back. Commits, and
// gives what the user is to be told of it, empty when nothing.
QString DeleteArchivedEvent(int key, QDate open_month);

// Removes the employee's row of a closed month with its lines, and commits.
void DeleteEmployeeClosedMonth(int isarc);

// Removes a closed month's employees, their lines and its calculations, and commits; the month's
// rates stay. When it is the last month that was closed, its employees get back the vacation
// balance that they started it with.
void ClearClosedMonth(int isarcprm);

// The days that a schedule has in a closed month, for each of its employees; each figure left out
// stays as it is, and with `only_empty` only figures not yet known are filled in.
struct ScheduleDays {
  int schedule = 0;
  std::optional<int> working_days;  // `GRAF_DD`
  std::optional<int> holidays;      // `DD_SV`
  bool only_empty = true;
};
void FillArchivedScheduleDays(QDate month, const ScheduleDays& days);

// The row of rates that follows the latest month's: a copy of it for the next month. Without any,
// the open month's rows to fill in.
Row NextMonthRates();

// The minimum hourly rate of a month: the minimum wage over its weekdays' eight hours each. No
// rate when the month has no weekday.
std::optional<double> MinimumHourlyRate(QDate first_day, QDate last_day, double minimum_wage);

}  // namespace meldrux
