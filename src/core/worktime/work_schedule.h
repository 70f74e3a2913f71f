#pragma once

#include "core/worktime/day_string.h"

namespace meldrux {

// The schedule that stands for everybody's ordinary working days.
inline constexpr int kReferenceSchedule = 1;

// `N_DGR.DGR_VEIDS`.
enum class ScheduleKind { OneWeek = 0, TwoWeeks = 1, Rolling = 2 };
// `N_DGR.ST`: what average earnings are an average of.
enum class AverageKind { Daily = 0, Hourly = 1, SummedTime = 2 };
// `N_DGR.ATV_VEIDS`: the days that a vacation is paid for.
enum class VacationDays { Working = 0, Calendar = 1 };
// `N_DGR.NOT_DARBA_LAIKA_VEIDS`: how the planned working time is given.
enum class PlannedTimeKind { BySchedule = 0, WeeklyHours = 1, Workload = 2 };

// A row of `N_DGR`. A schedule that does not exist has key 0 and no working day.
struct WorkSchedule {
  struct Day {
    bool working = false;
    int hours = 0;
  };

  explicit WorkSchedule(const Row& row);

  // The day of the pattern on which a date falls, for an employee with that `DGR_NED`. Of two
  // weeks, the one is taken in which `week_of` lies.
  Day DayOf(QDate date, int cycle_offset, QDate week_of) const;
  Day DayOf(QDate date, int cycle_offset) const { return DayOf(date, cycle_offset, date); }
  // A rolling cycle ends with its last working day; 0 when it has none.
  int CycleLength() const;

  Row row;  // For the columns that are not named here.
  int key;
  ScheduleKind kind;
  bool works_holidays;
  bool part_time;  // No shorter day before a holiday.
  AverageKind average_kind;
  VacationDays vacation_days;
  PlannedTimeKind planned_time_kind;
  float workload;
  std::array<Day, 14> pattern;  // In the weekly kinds it starts on a Sunday.
};

// The working week of a structural unit. A unit that does not exist has key 0 and no working day.
struct UnitWeek {
  struct Day {
    bool working = false;
    int minutes = 0;   // The length of the day's work.
    DayWorkTime time;  // All 0 on a day off.
  };

  explicit UnitWeek(const Row& row);

  const Day& DayOf(QDate date) const { return days[date.dayOfWeek() - 1]; }
  // The day's times with the rest rounded to whole hours.
  DayWorkTime RoundedTimeOf(QDate date) const;

  int key;
  bool in_use;  // Its employees' time sheets follow it, not their schedules.
  double rest_hours;
  std::array<Day, 7> days;  // From Monday.
};

}  // namespace meldrux
