// Overtime under summed working time: hours worked beyond the norm of a period of months.

#include "payroll/overtime.h"

#include "core/audit.h"
#include "core/data_module.h"
#include "payroll/calculation_steps.h"
#include "payroll/day_counts.h"

namespace meldrux {
namespace {

// An earlier date of leaving is a leftover of old data.
const QDate kOldestDismissal(2013, 1, 1);

struct PeriodHours {
  double worked = 0;
  double norm = 0;
};

TimeSheet SheetOfPeriodMonth(TDarb& darb, QDate month) {
  const Row closed = Db().SelectOne(R"(
      SELECT a.TABELE, a.MINUTES FROM A_ARCPRM m JOIN A_ARC a ON a.ISARCPRM = m.ISN
      WHERE m.MEN_S = :men_s AND a.ISKADRI = :iskadri)",
                                    {{"men_s", month}, {"iskadri", darb.iskadri}});
  for (const TimeSheet& saved :
       {TimeSheet::Of(closed, "TABELE"),
        TimeSheet::Of(darb.events.StartingOn(month, EventKind::TimeSheet))}) {
    if (!saved.IsEmpty()) return saved;
  }
  return darb.work_time.GetKadriTabele({.source = SheetSource::EmployedPlan, .month = month});
}

std::vector<Period> AbsencesIn(const TDarb& darb, const Period& part) {
  std::vector<Period> absences;
  for (const EventKind kind : {EventKind::Vacation, EventKind::SickLeave, EventKind::BusinessTrip,
                               EventKind::JustifiedAbsence}) {
    for (const Row& event : darb.events.Touching(part, kind)) {
      const bool is_money_only = kind == EventKind::Vacation &&
                                 event.As<VacationKind>("KODS1") == VacationKind::Compensation;
      if (!is_money_only) absences.push_back(EventPeriod(event).Within(part));
    }
  }
  return absences;
}

// An absence either counts as worked at the weekly hours, or comes off the norm.
void CountMonth(TDarb& darb, const Period& part, PeriodHours& hours) {
  const WorkSchedule& schedule = darb.Schedule();
  const bool by_weekly_hours = OvertimePricingOf(schedule) == OvertimePricing::WeeklyHours &&
                               schedule.planned_time_kind == PlannedTimeKind::WeeklyHours;
  const TimeSheet norm = ReferenceSheet(darb, part.from);
  hours.worked += TabeleHoursInPeriod(SheetOfPeriodMonth(darb, MonthStart(part.from)), part);
  hours.norm += TabeleHoursInPeriod(norm, part);

  for (const Period& absence : AbsencesIn(darb, part)) {
    if (by_weekly_hours) {
      hours.worked += schedule.row.Double("NORM_ST") / kDaysInWeek * absence.Days();
    } else {
      hours.norm = std::max(hours.norm - TabeleHoursInPeriod(norm, absence), 0.0);
    }
  }
}

void InsertTimeSheet(TDarb& darb, double overtime) {
  const TimeSheet& sheet = darb.schedule_tabele;
  Params values = {{"ISKADRI", darb.iskadri},
                   {"ISIM", EventKind::TimeSheet},
                   {"DATUMS", darb.month.men_s},
                   {"DAT_S", darb.month.men_s},
                   {"DAT_B", darb.month.men_b},
                   {"TXT1", sheet.days},
                   {"MINUTES", sheet.minutes},
                   {"KODS1", CountWorkedDays(sheet.days)},
                   {"SUMMA1", std::trunc(TabeleHours(sheet))},
                   {"SUMMA3", TabeleHolidayHours(sheet)},
                   {"SUMMA4", overtime}};
  for (const Params& more :
       {PlannedTotals(darb.work_time.GetKadriTabele({.source = SheetSource::WholeMonthPlan})),
        darb.work_time.GetStrvWorkTimeStrings(darb.month.men_s).Values()}) {
    values.insert(values.end(), more.begin(), more.end());
  }
  const int key = Db().Insert("A_IZM", values);
  const QString note = "Darbiniekam: %1 veicot virsstundu aprēķinu pievieno tabeli.";
  WriteAuditLog(
      {.action = "Pievieno", .table = "A_IZM", .note = note.arg(darb.iskadri), .key = key});
}

void StoreOvertime(TDarb& darb, double overtime) {
  const Row sheet = darb.events.StartingOn(darb.month.men_s, EventKind::TimeSheet);
  if (sheet.Double("SUMMA4") == overtime) return;
  if (sheet) {
    Db().Update("A_IZM", sheet.Int("ISN"), {{"SUMMA4", overtime}});
  } else {
    InsertTimeSheet(darb, overtime);
  }
  LoadEvents(darb);
}

}  // namespace

void PrepareEvents(TDarb& darb) {
  Period period{darb.employee.Date("VIRSST_FROM"), darb.employee.Date("VIRSST_TO")};
  if (period.from.isNull() || period.to.isNull()) return;
  if (const QDate left = darb.employee.Date("DAT_LIDZ"); left > kOldestDismissal) {
    period.to = std::min(period.to, left);
  }
  if (period.to < darb.month.men_s) return;  // It was settled in its own month.
  if (period.to > darb.month.men_b) return StoreOvertime(darb, 0);

  PeriodHours hours;
  for (const Period& part : period.ByMonth()) CountMonth(darb, part, hours);
  StoreOvertime(darb, std::max(RoundTo(hours.worked - hours.norm, 6), 0.0));
}

void NewVirsstPer(int iskadri) {
  const Rows outside =
      Db().Select(R"(
      SELECT k.ISN, k.VIRSST_FROM, k.VIRSST_TO, s.VIRSST_MEN
      FROM N_KADRI k JOIN N_DGR s ON s.ISN = k.ISDGR
      WHERE (k.VIRSST_TO < :men_s OR k.VIRSST_FROM > :men_b) AND k.VIRSST_TO IS NOT NULL
        AND s.VIRSST_MEN > 0 AND (k.ISN = :iskadri OR 0 >= :iskadri))",
                  {{"men_s", OpenMonth()}, {"men_b", OpenMonthEnd()}, {"iskadri", iskadri}});
  for (const Row& employee : outside) {
    const int months = employee.Int("VIRSST_MEN");
    const QDate from = employee.Date("VIRSST_TO") < OpenMonth()
                           ? employee.Date("VIRSST_TO").addDays(1)
                           : AddMonths(employee.Date("VIRSST_FROM"), -months);
    const QDate next = employee.Date("VIRSST_TO") < OpenMonth() ? AddMonths(from, months)
                                                                : employee.Date("VIRSST_FROM");
    Db().Update("N_KADRI", employee.Int("ISN"),
                {{"VIRSST_FROM", from}, {"VIRSST_TO", next.addDays(-1)}});
  }
}

}  // namespace meldrux
