#pragma once

#include "core/worktime/employee_work_time.h"
#include "events/event_row.h"

// The open month's time sheet, actual or planned, while it is entered.

namespace meldrux {

// Whether actual sheets are entered with each day's start, end and rest.
bool IsDetailedTimesheet();
// Whether a unit's rest is paid, and so counts as working time.
bool GetStrvApmaksataAtputa(int unit);

// Gives a sheet that has no days yet those of the employee's plan. An actual one also gets its
// totals and the working times of his unit.
void DefaultTimeSheet(EventRow& event);
// Puts the days into the row; the totals are left as they are.
void SetSheetDays(EventRow& event, const TimeSheet& sheet);

// "8:30", or "8" for the full hour; an empty text is 0:00. Not valid when it is no time of day.
QTime ParseWorkTime(const QString& text);

struct Shift {
  QTime start, end, rest;

  static Shift Of(const DayWorkTime& time);
  bool IsValid() const { return start.isValid() && end.isValid() && rest.isValid(); }
  // A time that is not valid is stored as none.
  DayWorkTime Stored() const;
};

// The time worked in a shift, which may end on the next day. The unit that the employee is in on
// that date says whether the rest counts.
QTime WorkedTime(int employee, QDate date, const Shift& shift);

}  // namespace meldrux
