#pragma once

#include <memory>
#include <optional>

#include "core/event_kind.h"
#include "core/worktime/work_calendar.h"
#include "platform/host/seam.h"

namespace meldrux {

// The first calendar days of a sick leave (sheet A) that the employer pays for; the state pays the
// rest.
int EmployersSickDays(QDate first_day);

enum class SheetSource {
  Saved,           // The month's time-sheet event, else the archive, else as EmployedPlan.
  WholeMonthPlan,  // The schedule or the unit's week, whenever he was hired or left.
  EmployedPlan,    // The same, with the days outside his employment marked.
};

struct SheetRequest {
  SheetSource source = SheetSource::Saved;
  QDate month;       // Any day of it; by default the open month.
  QDate end;         // A plan's later days are marked as outside employment.
  int schedule = 0;  // When given: the whole month's plan by this schedule instead of his own.
};

// Whether days are counted by the schedule, or by the open month's saved time sheet.
enum class CountBy { Schedule, TimeSheet };

// When one employee works and when he is away. His card and his absences are read when first
// needed and then remembered, so keep one for the length of an operation and no longer. Saved time
// sheets are read anew each time.
class EmployeeWorkTime {
 public:
  explicit EmployeeWorkTime(int employee);
  // For work on many employees, who then share one reading of the schedules and the holidays.
  EmployeeWorkTime(WorkCalendar& calendar, int employee);
  // The same, with his absences and postings as ReadAbsencesAndPostings gave them: then ask him
  // only about the dates of that period.
  EmployeeWorkTime(WorkCalendar& calendar, int employee, Rows absences_and_postings);

  // Everybody's absences and postings that touch a period, by employee, in one reading.
  static std::map<int, Rows> ReadAbsencesAndPostings(const Period& period);

  int Key() const { return employee_; }
  WorkCalendar& Calendar() { return calendar_; }
  // His schedule, unit, dates of employment and pay from `N_KADRI`; no row for an unknown key.
  const Row& Card();
  const WorkSchedule& Schedule() { return calendar_.Schedule(Cycle().schedule); }
  ScheduleCycle Cycle() { return Placed().cycle; }
  const UnitWeek& HomeUnit() { return calendar_.Unit(Placed().unit); }
  // The part of a period in which he is employed; it may be empty.
  Period EmployedWithin(const Period& period);

  // Empty when none can be made: no such employee or schedule, or hired after the month.
  TimeSheet GetKadriTabele(const SheetRequest& request = {});
  // His time-sheet event of a month, actual or planned, with its key and strings; or no row.
  Row SheetEvent(QDate month, EventKind kind = EventKind::TimeSheet) const;
  // The same for each month of a period that has one, by the month's first day, in one reading.
  std::map<QDate, Row> SheetEvents(const Period& months) const;
  // His archived time sheets of the months of a period, by the month's first day.
  std::map<QDate, Row> ArchivedSheets(const Period& months) const;
  // What was entered as the month's plan; empty when nothing was.
  DayString GetPlannedTimesheet(QDate month) const;
  // The times of his unit's week over a month, holidays or not.
  WorkTimeStrings GetStrvWorkTimeStrings(QDate month);

  // His absences and postings of all months, in the order they were entered.
  const Rows& AbsencesAndPostings();
  // The unit to which he is posted on that date, or 0.
  int GetStrvAtDate(QDate date);
  // On vacation, sick or on a trip.
  bool IsAbsentOnDate(QDate date);
  // The period of each such absence.
  std::vector<Period> PeriodsAway();
  int CountWorkedDaysNotAbsent(const DayString& days, const Period& period);
  double TabeleHoursNotAbsent(const TimeSheet& sheet, const Period& period);

  bool IsWorkingDay(QDate date, WorkDayTest test = WorkDayTest::Ordinary) {
    return calendar_.IsWorkingDay(Cycle(), date, test);
  }
  // The time sheet counts only for a period that starts in the open month, and when there is one.
  PeriodDays GetPeriodWorkDays(const Period& period, CountBy by = CountBy::Schedule);
  // The days by which a vacation grows so that holidays use up none of it.
  int CountHolidayExtension(const Period& period, CountBy by = CountBy::Schedule);
  // For one month's piece of a sick leave, of which `days_before` calendar days have been counted:
  // its working days among the calendar days that the employer pays for.
  PeriodDays CountSickLeaveDays(const Period& piece, int days_before = 0);

 private:
  // What each day of his asks of the card, taken out of it once: a long absence asks it of a
  // thousand days.
  struct Placement {
    ScheduleCycle cycle;
    int unit = 0;
    QDate hired;
    QDate left;
  };

  const Placement& Placed();
  Row ArchivedSheet(QDate month) const;
  TimeSheet Plan(const SheetRequest& request, const Period& month);
  DayString WithoutAbsences(DayString days, const Period& period);

  std::unique_ptr<WorkCalendar> own_calendar_;
  WorkCalendar& calendar_;
  int employee_;
  std::optional<Row> card_;
  std::optional<Placement> placed_;
  std::optional<Rows> events_;
};

// For an import that saves many employees' events one by one: while one is in force, each
// EmployeeWorkTime made for one employee alone reads the schedules, the units and the holidays
// from it, once for the whole import, instead of anew for every event. Keep it for the length of
// the import and no longer; a change to the schedules or the holidays is not made within one.
class SharedWorkCalendar {
 public:
  SharedWorkCalendar() = default;
  SharedWorkCalendar(const SharedWorkCalendar&) = delete;
  SharedWorkCalendar& operator=(const SharedWorkCalendar&) = delete;

 private:
  WorkCalendar calendar_;
  Seam<WorkCalendar> in_force_{calendar_};
};

// For a single question. Each reads anew what it needs, but for the calendar that a
// SharedWorkCalendar in force lends.

inline TimeSheet GetKadriTabele(int employee, const SheetRequest& request = {}) {
  return EmployeeWorkTime(employee).GetKadriTabele(request);
}
inline DayString GetPlannedTimesheet(int employee, QDate month) {
  return EmployeeWorkTime(employee).GetPlannedTimesheet(month);
}
inline WorkTimeStrings GetStrvWorkTimeStrings(int employee, QDate month) {
  return EmployeeWorkTime(employee).GetStrvWorkTimeStrings(month);
}
inline PeriodDays GetPeriodWorkDays(int employee, const Period& period,
                                    CountBy by = CountBy::Schedule) {
  return EmployeeWorkTime(employee).GetPeriodWorkDays(period, by);
}
inline int CountHolidayExtension(int employee, const Period& period,
                                 CountBy by = CountBy::Schedule) {
  return EmployeeWorkTime(employee).CountHolidayExtension(period, by);
}

// The settings of an employee's schedule.

inline AverageKind GetDgrSt(int employee) {
  return EmployeeWorkTime(employee).Schedule().average_kind;
}
inline VacationDays GetDgrAtvVeids(int employee) {
  return EmployeeWorkTime(employee).Schedule().vacation_days;
}
inline PlannedTimeKind GetDgrNotDarbaLaikaVeids(int employee) {
  return EmployeeWorkTime(employee).Schedule().planned_time_kind;
}
inline float GetDgrNotDarbaLaikaSlodze(int employee) {
  return EmployeeWorkTime(employee).Schedule().workload;
}
inline bool GetDgrStrSvD(int employee) {
  return EmployeeWorkTime(employee).Schedule().works_holidays;
}

}  // namespace meldrux
