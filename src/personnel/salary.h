#pragma once

#include "platform/db/data_set.h"

namespace meldrux {

// The gross salary that leaves the employee's stored salary in hand, at the open month's basic
// rate of income tax. 0 when the month has no rates.
double GrossSalaryFromNet(int employee);

// The day from which the employee's future salary is paid; no date when none is to come.
QDate FutureSalaryDate(const Record& employee);

// A future salary that starts with the open month becomes the salary of the edited row.
void ApplyDueSalary(DataSet& employee);

}  // namespace meldrux
