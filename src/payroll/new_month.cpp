#include "payroll/new_month.h"

#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/month_rates.h"
#include "core/worktime/rebuild_timesheets.h"
#include "events/absence_split.h"
#include "payroll/day_counts.h"
#include "payroll/overtime.h"

namespace meldrux {
namespace {

void CarryEventsOver(QDate month) {
  Db().Execute("UPDATE A_IZM SET DATUMS = :men_s WHERE DAT_B >= :men_s AND DATUMS < :men_s",
               {{"men_s", month}});
}

// The archive has them now.
void DropTimeSheets(QDate closed_month) {
  Db().Execute("DELETE FROM A_IZM WHERE ISIM = :kind AND DAT_S = :men_s",
               {{"kind", EventKind::TimeSheet}, {"men_s", closed_month}});
}

// The average of a vacation that starts now takes in the month just closed, so it replaces whatever
// rate was entered beforehand: as its form would price it now.
void SetVidIzpelna(WorkCalendar& calendar, const Row& vacation) {
  EmployeeWorkTime employee(calendar, vacation.Int("ISKADRI"));
  Db().Update("A_IZM", vacation.Int("ISN"),
              {{"SUMMA", AbsenceRate(employee, EventPeriod(vacation))}});
}

void PriceNewVacations(WorkCalendar& calendar, const Period& month) {
  const Rows vacations = Db().Select(R"(
      SELECT ISN, ISKADRI, DAT_S, DAT_B FROM A_IZM
      WHERE ISIM = :vacation AND KODS1 = :annual AND DAT_S BETWEEN :dat_no AND :dat_lidz)",
                                     {{"vacation", EventKind::Vacation},
                                      {"annual", VacationKind::Annual},
                                      {"dat_no", month.from},
                                      {"dat_lidz", month.to}});
  for (const Row& vacation : vacations) SetVidIzpelna(calendar, vacation);
}

// A week belongs to the month that holds its Thursday.
int WeekOfMonth(QDate date) {
  const QDate thursday = date.addDays(Qt::Thursday - date.dayOfWeek());
  return (thursday.day() - 1) / kDaysInWeek + 1;
}

// Only whether it is odd matters.
int WeeksOf(const Period& month) {
  return WeekOfMonth(month.to) + (WeekOfMonth(month.from) > 1) +
         (month.to.dayOfWeek() == Qt::Sunday);
}

int NextCycleOffset(const WorkSchedule& schedule, int offset, const Period& closed) {
  const bool by_weeks = schedule.kind == ScheduleKind::TwoWeeks;
  const int length = by_weeks ? 2 : schedule.CycleLength();
  const int passed = by_weeks ? WeeksOf(closed) - 1 : closed.Days();
  return length == 0 ? offset : (std::max(offset, 1) + passed - 1) % length + 1;
}

// Two-week and rolling schedules go on where the closed month ended. That month could not be
// planned again afterwards, so its days are archived first.
void NewMenDgrNedela(WorkCalendar& calendar, const Period& closed) {
  const Rows employees = Db().Select(R"(
      SELECT k.ISN, a.ISN AS ISARC, a.TABELE
      FROM N_KADRI k
      JOIN N_DGR s ON s.ISN = k.ISDGR
      LEFT JOIN A_ARC a ON a.ISKADRI = k.ISN AND a.ISARCPRM = :isarcprm
      WHERE s.DGR_VEIDS IN (:two_weeks, :rolling))",
                                     {{"isarcprm", MonthRatesRow(closed.from).Int("ISN")},
                                      {"two_weeks", ScheduleKind::TwoWeeks},
                                      {"rolling", ScheduleKind::Rolling}});
  for (const Row& row : employees) {
    EmployeeWorkTime employee(calendar, row.Int("ISN"));
    if (!row.IsNull("ISARC") && row.Text("TABELE").isEmpty()) {
      const TimeSheet plan =
          employee.GetKadriTabele({.source = SheetSource::EmployedPlan, .month = closed.from});
      Db().Update("A_ARC", row.Int("ISARC"), {{"TABELE", plan.days}, {"MINUTES", plan.minutes}});
    }
    Db().Update(
        "N_KADRI", employee.Key(),
        {{"DGR_NED", NextCycleOffset(employee.Schedule(), employee.Cycle().offset, closed)}});
  }
}

// Long absences show in the new month's time sheets. Others marked all their months when they were
// saved.
void NewMen(QDate month) {
  const Rows absences = Db().Select(R"(
      SELECT ISKADRI, ISIM, KODS, KODS1, DAT_S, DAT_B FROM A_IZM
      WHERE DATUMS = :men_s AND COALESCE(WEB_STATUS, :approved) = :approved
        AND (ISIM = :vacation AND KODS1 IN (:annual, :child_care, :pregnancy, :unpaid)
             OR ISIM = :sick_leave AND KODS IN (:sheet_a, :sheet_b))
      ORDER BY ISN + 0)",
                                    {{"men_s", month},
                                     {"approved", WebStatus::Approved},
                                     {"vacation", EventKind::Vacation},
                                     {"annual", VacationKind::Annual},
                                     {"child_care", VacationKind::ChildCare},
                                     {"pregnancy", VacationKind::Pregnancy},
                                     {"unpaid", VacationKind::Unpaid},
                                     {"sick_leave", EventKind::SickLeave},
                                     {"sheet_a", SickSheetKind::A},
                                     {"sheet_b", SickSheetKind::B}});
  for (const Row& absence : absences) {
    RebuildTimesheets(absence.Int("ISKADRI"),
                      {.code = DayCodeOfEvent(absence), .period = EventPeriod(absence)});
  }
}

void MarkWhoIsEmployed(const Period& month) {
  Db().Execute(R"(
      UPDATE N_KADRI SET APR_STATUS = IIF(DAT_NO > :men_b OR DAT_LIDZ < :men_s, -1, 0))",
               {{"men_s", month.from}, {"men_b", month.to}});
}

}  // namespace

void PrepareNewMonth() {
  const Period month = WholeMonth(OpenMonth());
  const Period closed = WholeMonth(AddMonths(month.from, -1));
  WorkCalendar calendar;

  CarryEventsOver(month.from);
  CreateArcPrmForMonth();
  DropTimeSheets(closed.from);
  NewMenDgrNedela(calendar, closed);
  PriceNewVacations(calendar, month);
  NewVirsstPer();
  NewMen(month.from);
  MarkWhoIsEmployed(month);
  RefreshEmployeeMonthStatus();
}

}  // namespace meldrux
