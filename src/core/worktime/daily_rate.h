#pragma once

#include "core/worktime/employee_work_time.h"

namespace meldrux {

// An employee's own pay, not rounded: his hourly rate, or his salary over the open month's planned
// days. A raise that comes within the period is weighted by calendar days.
double GetDailyRate(EmployeeWorkTime& employee, const Period& period);

// For a window or a printout: a failure is shown, and gives 0.
double GetDailyRate(int employee, const Period& period);

}  // namespace meldrux
