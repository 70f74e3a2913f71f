// The days and hours of the month that are planned, and that are to be paid.

#include "payroll/calculation_steps.h"
#include "payroll/day_counts.h"

namespace meldrux {
namespace {

bool PlansByWorkload(TDarb& darb) {
  return darb.Schedule().planned_time_kind == PlannedTimeKind::Workload;
}

void ReadPlan(TDarb& darb) {
  const bool by_workload = PlansByWorkload(darb);
  const TimeSheet plan = darb.work_time.GetKadriTabele(
      {.source = SheetSource::WholeMonthPlan, .schedule = by_workload ? kReferenceSchedule : 0});
  darb.planned_days = CountWorkedDays(plan.days);
  darb.planned_hours = TabeleHours(plan) * (by_workload ? WorkloadOf(darb.Schedule()) : 1);
}

void CountDays(TDarb& darb, const TimeSheet& sheet) {
  darb.worked_days = CountWorkedDays(sheet.days);
  darb.worked_hours = TabeleHours(sheet);
  darb.holiday_hours = TabeleHolidayHours(sheet);
  darb.workday_count = CountWorkDayCodes(sheet.days);
}

void CountFromBirthday(TDarb& darb, const TimeSheet& sheet) {
  double rate = darb.employee.Double("VUDU");
  if (const int zime3 = darb.employee.Int("ZIME3")) rate = RoundTo(rate + zime3 / 1000.0, 3);
  darb.earned_since_15 = rate * TabeleHoursInPeriod(sheet, {darb.date_of_15, darb.month.men_b});
}

// A change of salary parts the month by the time worked, not by calendar days.
void CountFromSalaryChange(TDarb& darb, const TimeSheet& sheet) {
  const Period rest{darb.employee.Date("NEW_VUDU_DAT"), darb.month.men_b};
  if (darb.employee.Double("NEW_VUDU") <= 0 || !darb.month.Dates().Contains(rest.from)) return;
  darb.new_vudu_days = CountWorkedDaysInPeriod(sheet.days, rest);
  darb.new_vudu_hours = TabeleHoursInPeriod(sheet, rest);
  darb.new_vudu_holiday_hours = TabeleHolidayHours(sheet, rest.from.day(), rest.to.day());
}

// The totals on a saved time sheet may have been typed over, and then they hold.
void TakeSavedTotals(TDarb& darb, const Row& saved) {
  if (!PlansByWorkload(darb)) {
    darb.planned_days = saved.Int("KODS");
    darb.planned_hours = saved.Double("SUMMA");
  }
  darb.worked_days = saved.Int("KODS1");
  darb.worked_hours = saved.Double("SUMMA1");
  darb.night_hours = saved.Double("SUMMA2");
  darb.holiday_hours = saved.Double("SUMMA3");
  darb.overtime_hours = saved.Double("SUMMA4");
  darb.paid_holiday_days = saved.Int("KODS2");
}

}  // namespace

double WorkloadOf(const WorkSchedule& schedule) {
  const double workload = schedule.row.Double("NOT_DARBA_LAIKA_SLODZE");
  return workload > 0 ? workload : 1;
}

void ReadTimesheet(TDarb& darb) {
  if (!darb.month.IsSalaryRun()) {
    // An interim run pays no working time, and knows only the days of its own events.
    darb.employed_days = 0;
    darb.not_employed_days = 0;
    return;
  }
  const Row saved = darb.events.DatedIn(darb.month.men_s, EventKind::TimeSheet);
  const TimeSheet sheet = saved ? TimeSheet::Of(saved) : darb.work_time.GetKadriTabele();
  ReadPlan(darb);
  CountDays(darb, sheet);
  if (darb.turns_15) CountFromBirthday(darb, sheet);
  CountFromSalaryChange(darb, sheet);
  if (saved) TakeSavedTotals(darb, saved);
}

}  // namespace meldrux
