#pragma once

#include "core/worktime/employee_work_time.h"

// Keeps an employee's saved time sheets in step with his events. Closed months are never touched,
// and nothing is committed here.

namespace meldrux {

struct SheetRebuild {
  // With None the days are planned anew, by the unit to which he is posted on each: those that show
  // an absence keep it, and those outside his employment stay so.
  DayCode code = DayCode::None;
  Period period;  // Without a start, it runs from the open month.
  // Whether a month without a time sheet gets one; if not, the work ends at the first such month.
  bool insert_missing = true;
  SheetSource plan = SheetSource::WholeMonthPlan;
};

// Writes a code on the days of a period. Holidays keep theirs, and so do days off unless his
// vacations count in calendar days; only a trip takes every day. Sheet A turns into sheet B after
// the days that the employer pays.
void RebuildTimesheets(int employee, const SheetRebuild& rebuild);

// A web request that is not approved is no event yet, and has marked no days.
bool IsOnlyRequested(const Record& event);

// What an absence, or a dismissal (NotEmployed), has written into the time sheets.
struct MarkedDays {
  DayCode code = DayCode::None;
  Period period;
  int event = 0;  // Its key: that event is passed over, if it is still stored.

  // Of a row of `A_IZM`.
  static MarkedDays Of(const Record& event);
  // What it marks on a date of its period: sheet A turns into sheet B after the days that the
  // employer pays.
  DayCode CodeOn(QDate date) const;
};

// Takes the marks back, in the sheets that exist: each day of the period that shows the code gets
// that of another absence that covers it, or else its planned one. For a deleted, shortened or
// recalled absence and for a withdrawn dismissal; the card must already be saved.
void FreeMarkedDays(int employee, const MarkedDays& marks);

// A month as it would stand without the marks: the snapshot that the absence is paid by.
TimeSheet TimeSheetWithout(int employee, const MarkedDays& marks, QDate month);

}  // namespace meldrux
