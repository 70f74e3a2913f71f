#pragma once

#include "core/worktime/work_schedule.h"
#include "payroll/employee_events.h"

namespace meldrux {

// The calendar days of a month that decide how much vacation it earns.
struct VacationMonth {
  QDate month;
  int employed_days = 0;
  int child_care_days = 0;  // With pregnancy leave.
  int unjustified_days = 0;
};

// A twelfth of four weeks for a whole month. `events` must reach back to the start of the year:
// unpaid leave beyond four weeks in it earns nothing.
double EarnedVacationDays(const VacationMonth& days, const WorkSchedule& schedule,
                          const EmployeeEvents& events);

// The four vacation columns of somebody who has no employment agreement.
Params NoVacationBalance();

// Works a closed month's vacation balances out anew from those of the month before; for the open
// month, only brings the last closed balances forward. Commits, logs and tells the user.
void RecalculateVacationDays(QDate month);

}  // namespace meldrux
