#pragma once

#include "platform/db/data_set.h"

// What happens to an employee's row whichever window changes it.

namespace meldrux {

// The first thing that keeps an employee from being saved; a post throws it.
std::optional<FieldError> EmployeeRecordFault(const Record& employee);
// The same for the surname and the first name alone.
std::optional<FieldError> EmployeeNameFault(const Record& employee);

// The last day of an overtime accounting period that starts on `from`; no date when the employee's
// schedule has no such periods.
QDate OvertimePeriodEnd(const Record& employee, QDate from);

// Gives the employee query its defaults, its checks and its audit rows.
void InstallEmployeeHooks(DataSet& employees);

}  // namespace meldrux
