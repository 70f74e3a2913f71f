#pragma once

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

// Gives a new row its dates, its first working year and its place in the open month's calculation.
void StartEmployment(DataSet& employee, const EmploymentDates& dates);

// Fills a new row with all that a colleague's card can lend it: not the personnel number, the web
// login, or what calculations have accumulated.
void CopyEmployeeFields(const Record& source, DataSet& copy);

}  // namespace meldrux
