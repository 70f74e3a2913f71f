#pragma once

#include "core/worktime/employee_work_time.h"
#include "events/event_row.h"

namespace meldrux {

inline VacationKind VacationKindOf(const Record& vacation) {
  return vacation.As<VacationKind>("KODS1");
}

// Whether its period is given as a first day and a number of days.
inline bool IsEnteredByDayCount(VacationKind kind) {
  return kind != VacationKind::ChildCare && kind != VacationKind::Compensation;
}

// As descriptions name them.
const Params& VacationKindNames();
QString BuildVacationText(const Record& vacation);

// Whether a stored vacation still has the kind, the start and the day counts it was saved with.
bool AsksForSameDays(const EventRow& vacation);

// How one employee's vacation grows beyond the days that were asked for.
class VacationCalendar {
 public:
  explicit VacationCalendar(int employee);

  // The day on which so many working days after `end` are over. Refuses when there is none.
  QDate AfterWorkingDays(QDate end, int days);
  // The days to add so that the holidays of a period use up none of the vacation.
  int HolidayDays(const Period& period);
  int WorkingDays(const Period& period);
  // No vacation outlasts the employment.
  QDate WithinEmployment(QDate end);

 private:
  ScheduleCycle Cycle();

  EmployeeWorkTime employee_;
  bool has_schedule_;
};

// SaveEvent's first step for a vacation.
void CompleteVacation(EventRow& vacation);
// The period that the save stores: from the start over the days entered and, for an annual
// vacation, the additional working days and the public holidays among the days entered.
Period SavedVacationPeriod(const EventRow& vacation);

}  // namespace meldrux
