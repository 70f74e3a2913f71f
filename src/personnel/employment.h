#pragma once

#include "core/calculation_state.h"
#include "platform/db/data_set.h"

// The start of an employment, and the working years that are counted from it.

namespace meldrux {

// The last day of the working year that begins on `start`.
QDate WorkingYearEnd(QDate start);

// Stores a working year for the current employee if he has none: that of his latest vacation
// order, or else his first.
void ComputeVacationPeriod(DataSet& employees);

bool IsEmployedInOpenMonth(const Record& employee);

struct EmploymentDates {
  QDate hired;
  QDate dismissed;  // No date for an open-ended employment.
};

// The status that an employee's dates give him in `month`: not employed when he starts after it
// or has left before it, otherwise to be calculated. What a new employee starts with, however he
// comes; hold the month first (see HoldMonthForEntry) and give the month it holds.
CalculationStatus EmploymentStatus(const EmploymentDates& dates, QDate month);

// Gives a new row its dates, its first working year and its place in the calculation of the month
// it was begun in.
void StartEmployment(DataSet& employee, const EmploymentDates& dates);
// Within the save of a new row, the month held: the status its dates give in that month, which
// is the month now open also when the row was begun in a month that another user closed since.
void GiveEmploymentStatus(DataSet& employee);

// Fills a new row with all that a colleague's card can lend it: not the personnel number, the web
// login, or what calculations have accumulated.
void CopyEmployeeFields(const Record& source, DataSet& copy);

}  // namespace meldrux
