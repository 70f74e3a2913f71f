#pragma once

#include "core/selection.h"
#include "core/worktime/day_string.h"

namespace meldrux {

// One employee's month on the work-time accounting table.
struct WorkTimeRow {
  int employee = 0;
  int unit = 0;
  QString unit_name;
  QString position;
  QString surname;
  QString first_name;
  // His time sheet of the month, or, when he has none, the plan of his own schedule or unit.
  TimeSheet sheet;
  // As the register has them now, also for a closed month.
  QDate hired;
  QDate left;
  double rate = 0;  // The salary or the hourly rate, with its thousandths.
  bool hourly = false;
  bool services = false;  // Under a contract for services no days are shown.
  // What the time sheet adds: night, holiday and overtime hours, and piecework counted as hours.
  double night_hours = 0;
  double holiday_hours = 0;
  double overtime_hours = 0;
  double extra_hours = 0;
};

struct WorkTimeTableRequest {
  QDate month;  // Its first day: the open month, or a closed one.
  Selection selection;
  // A closed month names its employees as the register does now, not as the month had them.
  bool names_of_today = false;
};

// By unit name, surname and first name. The open month lists its time sheets and everybody employed
// without one; a closed month lists those archived in it.
std::vector<WorkTimeRow> ReadWorkTimeTable(const WorkTimeTableRequest& request);

// A day's cell: its hours ("8", "7:30"), its code ("AT") or "-" for a code that has no letters.
// Empty after the month's end and outside the employment.
QString BuildDays(const WorkTimeRow& row, QDate month, int day);

// What the cells of a row add up to. A day's minutes are rounded to hundredths of an hour before
// they are added, so three days of 20 minutes make 0,99.
struct DayCounts {
  int worked_days = 0;
  double hours = 0;
  int unjustified = 0;
  int sick = 0;
  int away = 0;   // Vacations, leaves and trips.
  int other = 0;  // Training and other cases.

  DayCounts& operator+=(const DayCounts& other);
};
DayCounts CountDays(const WorkTimeRow& row, QDate month);

}  // namespace meldrux
