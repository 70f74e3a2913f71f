#pragma once

#include <map>
#include <set>
#include <tuple>

#include "core/worktime/work_schedule.h"

namespace meldrux {

// `N_SVETKI.VEIDS`.
enum class CalendarDayKind { Holiday = 1, MovedWorkDay = 2, ExtraDayOff = 3, ExtraWorkDay = 4 };

// A schedule as one employee follows it.
struct ScheduleCycle {
  int schedule = kReferenceSchedule;
  int offset = 0;  // `N_KADRI.DGR_NED`; 0 acts as 1.
};

// A unit's week as one employee follows it.
struct UnitCycle {
  int unit = 0;
  bool works_holidays = false;  // By the employee's schedule.
};

enum class WorkDayTest {
  Ordinary,
  IgnoreHolidays,  // For sick pay: on a holiday the schedule decides.
  EveryDay,
};

struct PeriodDays {
  int calendar = 0;
  int working = 0;

  bool operator==(const PeriodDays&) const = default;
};

// The schedules, the units' weeks and the public holidays. Each is read when first needed and then
// remembered, so keep one for the length of an operation (a calculation run, a report) and no
// longer: it does not notice changes to the registers.
class WorkCalendar {
 public:
  const WorkSchedule& Schedule(int key);
  const UnitWeek& Unit(int key);

  // The planned code of a date.
  DayCode GetDgrDayCode(ScheduleCycle cycle, QDate date);
  // The same for each day of the month in which a date lies.
  const DayString& GetDgrMonth(ScheduleCycle cycle, QDate month);
  SheetDay GetStrvDayCode(UnitCycle cycle, QDate date);

  // The planned month in which a date lies, without any employee's offset; empty when there is no
  // such schedule. These two keep their results in the database too, for the next commit to save.
  const DayString& GetDgrTabele(int schedule, QDate month);
  const TimeSheet& GetStrvTabele(UnitCycle cycle, QDate month);

  // A public holiday, or the day that a moved working day has freed.
  bool IsHoliday(QDate date);
  bool IsWorkingDay(ScheduleCycle cycle, QDate date, WorkDayTest test = WorkDayTest::Ordinary);
  // The same for a schedule as given, which may differ from its row.
  bool IsWorkingDay(const WorkSchedule& schedule, int offset, QDate date,
                    WorkDayTest test = WorkDayTest::Ordinary);
  PeriodDays GetPeriodWorkDays(ScheduleCycle cycle, const Period& period,
                               WorkDayTest test = WorkDayTest::Ordinary);
  // The days by which a vacation grows so that holidays use up none of it. Those that fall into the
  // added days count too.
  int CountHolidayExtension(const Period& period);

 private:
  // What the calendar says of one date. Of several rows about it, the first decides the day's code.
  struct Notes {
    bool Has(CalendarDayKind kind) const { return Find(kind) != nullptr; }
    const Row* Find(CalendarDayKind kind) const;
    CalendarDayKind FirstKind() const;
    QDate MovedFrom() const;

    Rows rows;
    bool freed = false;  // Its work was moved to another day.
  };

  const Notes& NotesOf(QDate date);
  void ReadYear(int year);
  DayCode ScheduledWork(const WorkSchedule& schedule, int hours, QDate date);
  SheetDay UnitWork(const UnitWeek& unit, QDate date);

  std::map<int, WorkSchedule> schedules_;
  std::map<int, UnitWeek> units_;
  std::set<int> years_read_;
  std::map<QDate, Notes> notes_;
  std::map<std::tuple<int, QDate>, DayString> schedule_months_;
  std::map<std::tuple<int, int, QDate>, DayString> cycle_months_;
  std::map<std::tuple<int, bool, QDate>, TimeSheet> unit_months_;
};

// For a single question.
DayString GetDgrTabele(int schedule, QDate month);
DayWorkTime GetStrvDayWorkTime(int unit, QDate date);

// Forgets the planned months kept in the database: those of schedules and of units after a change
// of a schedule or of the holidays, those of units after a change of a unit. Neither commits.
void ClearDayStringCaches();
void ClearUnitDayStringCache();

}  // namespace meldrux
