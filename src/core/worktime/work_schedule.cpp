#include "core/worktime/work_schedule.h"

namespace meldrux {
namespace {

constexpr int kWeek = 7;

int DaysSinceSunday(QDate date) { return date.dayOfWeek() % kWeek; }

// From 0. Weeks start on Monday, and the first is the one that holds the 1st.
int WeekOfMonth(QDate date) { return (date.day() + MonthStart(date).dayOfWeek() - 2) / kWeek; }

int ToMinutes(double hours) { return static_cast<int>(std::lround(hours * 60)); }

}  // namespace

WorkSchedule::WorkSchedule(const Row& row)
    : row(row),
      key(row.Int("ISN")),
      kind(row.As<ScheduleKind>("DGR_VEIDS")),
      works_holidays(row.Int("STR_SV_D") == 1),
      part_time(row.Int("NEP_SL") == 1),
      average_kind(row.As<AverageKind>("ST")),
      vacation_days(row.As<VacationDays>("ATV_VEIDS")),
      planned_time_kind(row.As<PlannedTimeKind>("NOT_DARBA_LAIKA_VEIDS")),
      workload(static_cast<float>(row.Double("NOT_DARBA_LAIKA_SLODZE"))) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    const QString number = QString::number(i + 1);
    pattern[i] = {.working = row.Text("D" + number) == "T", .hours = row.Int("S" + number)};
  }
}

WorkSchedule::Day WorkSchedule::DayOf(QDate date, int cycle_offset, QDate week_of) const {
  const int shift = std::max(cycle_offset, 1) - 1;
  switch (kind) {
    case ScheduleKind::TwoWeeks:
      return pattern[DaysSinceSunday(date) + kWeek * ((WeekOfMonth(week_of) + shift) % 2)];
    case ScheduleKind::Rolling:
      return CycleLength() == 0 ? Day{} : pattern[(date.day() - 1 + shift) % CycleLength()];
    default:
      return pattern[DaysSinceSunday(date)];
  }
}

int WorkSchedule::CycleLength() const {
  int length = static_cast<int>(pattern.size());
  while (length > 0 && !pattern[length - 1].working) --length;
  return length;
}

UnitWeek::UnitWeek(const Row& row)
    : key(row.Int("ISN")),
      in_use(row.Int("IZMANTOT_DARBA_LAIKU") == 1),
      rest_hours(row.Double("ATPUTAS_STUNDAS")) {
  const int rest = ToMinutes(rest_hours);
  for (size_t i = 0; i < days.size(); ++i) {
    const QString weekday = QString::number(i + 1);
    if (row.Int("IR_DARBA_DIENA" + weekday) != 1) continue;
    days[i] = {.working = true,
               .minutes = ToMinutes(row.Double("DARBA_STUNDAS" + weekday)),
               .time = {.start_hour = row.Int("LAIKS1_NO_ST" + weekday),
                        .start_minutes = row.Int("MINUTES1_NO_ST" + weekday),
                        .end_hour = row.Int("LAIKS2_NO_ST" + weekday),
                        .end_minutes = row.Int("MINUTES2_NO_ST" + weekday),
                        .rest_hours = rest / 60,
                        .rest_minutes = rest % 60}};
  }
}

DayWorkTime UnitWeek::RoundedTimeOf(QDate date) const {
  if (!DayOf(date).working) return {};
  DayWorkTime time = DayOf(date).time;
  time.rest_hours = static_cast<int>(std::nearbyint(rest_hours));  // A half goes to the even one.
  time.rest_minutes = 0;
  return time;
}

}  // namespace meldrux
