#pragma once

#include <QStringList>

#include "core/worktime/employee_work_time.h"

// What the accountant is warned of before a detailed time sheet of the open month is saved.

namespace meldrux {

// One for each week that ends in the month with fewer hours than the schedule's weekly norm. The
// first week begins in the month before.
QStringList ShortWeekWarnings(EmployeeWorkTime& employee, const TimeSheet& sheet);

// The warning when these hours exceed the normal ones by more than the overtime that the law
// allows; empty when they do not.
QString CheckOvertimeLimit(EmployeeWorkTime& employee, double hours);

}  // namespace meldrux
