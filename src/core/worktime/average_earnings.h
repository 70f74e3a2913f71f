#pragma once

#include "core/worktime/employee_work_time.h"

namespace meldrux {

struct AverageRequest {
  QDate month;               // At which the average is taken; by default the open month.
  double hours_per_day = 8;  // Of an hourly average before 2015.
  QDate event_date;          // The first day paid for: the month's days before it count as worked.
  Period absence;            // The month's payments are spread over the days outside it.
  bool itemised = false;     // Tell the months, for a printout that shows them.
};

// One month of an average, as it counted.
struct AverageMonth {
  QDate month;
  double earnings = 0;     // That count into the average.
  double salary = 0;       // Of them, the salary with its overtime and holiday parts.
  double supplements = 0;  // The rest.
  int days = 0;            // Worked, by the pay codes that count days.
  double hours = 0;
  // The working days of the reference schedule in his employed part of the month, before the
  // event, on which he was not away.
  int calendar_days = 0;
  // What he earned in the month of the event before it began, worked out from his salary.
  bool estimate = false;
  // False for a month that the window moved back past for want of earnings: it is shown, so that
  // the reader sees why the window reaches so far back, but it adds nothing to the totals.
  bool counted = true;
};

struct AverageEarnings {
  double daily = 0;
  // Only on a schedule with an hourly average, and when there are hours to divide by.
  std::optional<float> hourly;
  // When itemised: the months that it was taken over, newest first.
  std::vector<AverageMonth> months;
};

// What vacations, sick days and trips are paid at: the pay of the last months that counts into the
// average, over their days or hours. Who has too few such months is averaged with the part of this
// one that he has worked.
AverageEarnings CalcAverageEarnings(EmployeeWorkTime& employee, const AverageRequest& request = {});

// For a window or a printout: a failure is shown, and gives 0.
AverageEarnings CalcAverageEarnings(int employee, const AverageRequest& request = {});

}  // namespace meldrux
