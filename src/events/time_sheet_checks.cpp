#include "events/time_sheet_checks.h"

#include "core/data_module.h"
#include "core/worktime/week_number.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

constexpr double kDaysInWeek = 7;
constexpr double kOvertimeHoursInWeek = 8;
constexpr int kOvertimeByWeeklyHours = 1;  // Of `N_DGR.VIRSST_APR_VEIDS`.

double GetDgrNormSt(EmployeeWorkTime& employee) {
  return employee.Schedule().row.Double("NORM_ST");
}

int GetDgrVirsstAprVeids(EmployeeWorkTime& employee) {
  return employee.Schedule().row.Int("VIRSST_APR_VEIDS");
}

// As it was closed; else as it was entered; else as it was planned.
TimeSheet PreviousSheet(EmployeeWorkTime& employee) {
  const QDate month = AddMonths(OpenMonth(), -1);
  for (const char* sql : {R"(SELECT c.TABELE AS TXT1, c.MINUTES
                             FROM A_ARC c JOIN A_ARCPRM m ON m.ISN = c.ISARCPRM
                             WHERE c.ISKADRI = :employee AND m.MEN_S = :men_s)",
                          R"(SELECT TXT1, MINUTES FROM A_IZM
                             WHERE ISKADRI = :employee AND ISIM = :kind AND DAT_S = :men_s
                             ORDER BY ISN + 0)"}) {
    const TimeSheet sheet = TimeSheet::Of(Db().SelectOne(
        sql, {{"employee", employee.Key()}, {"men_s", month}, {"kind", EventKind::TimeSheet}}));
    if (!sheet.IsEmpty()) return sheet;
  }
  return employee.GetKadriTabele({.source = SheetSource::EmployedPlan, .month = month});
}

struct Week {
  double hours = 0;
  int days = 0;      // The calendar days on which he was employed and not away.
  int holidays = 0;  // Those of them that are public holidays on which he would work.
};

// A day on which he was there; a public holiday in place of a working day asks no hours of him.
void CountDay(EmployeeWorkTime& employee, QDate date, Week& week) {
  if (employee.IsAbsentOnDate(date)) return;
  ++week.days;
  if (employee.Calendar().IsHoliday(date) &&
      employee.Calendar().IsWorkingDay(employee.Cycle(), date, WorkDayTest::IgnoreHolidays)) {
    ++week.holidays;
  }
}

// The hours that the schedule's weekly norm asks for the week that ends on `sunday`.
double NormOf(EmployeeWorkTime& employee, double norm, const Week& week, QDate sunday) {
  double needed = norm / kDaysInWeek * week.days;
  if (week.holidays == 0) return needed;
  const Period days{sunday.addDays(1 - kDaysInWeek), sunday};
  const int working = employee.Calendar()
                          .GetPeriodWorkDays(employee.Cycle(), days, WorkDayTest::IgnoreHolidays)
                          .working;
  if (working > 0) needed -= norm / working * week.holidays;
  return std::max(needed, 0.0);
}

// The days of the month's first week that lie in the month before.
Week CarriedIn(EmployeeWorkTime& employee) {
  const Period before{OpenMonth().addDays(1 - OpenMonth().dayOfWeek()), OpenMonth().addDays(-1)};
  if (before.IsEmpty()) return {};
  Week week{.hours = TabeleHoursInPeriod(PreviousSheet(employee), before)};
  for (const QDate date : before.Dates()) CountDay(employee, date, week);
  return week;
}

}  // namespace

QStringList ShortWeekWarnings(EmployeeWorkTime& employee, const TimeSheet& sheet) {
  const Period month = WholeMonth(OpenMonth());
  const Period employed = employee.EmployedWithin(month);
  const double norm = GetDgrNormSt(employee);

  QStringList warnings;
  Week week = employed.from == month.from ? CarriedIn(employee) : Week();
  for (const QDate date : month.Dates()) {
    if (employed.Contains(date)) CountDay(employee, date, week);
    week.hours += TabeleHoursInRange(sheet, date.day(), date.day());
    if (date.dayOfWeek() != Qt::Sunday) continue;

    const double missing = RoundTo(NormOf(employee, norm, week, date) - week.hours, 2);
    if (missing > 0) {
      warnings << QString("Nedēļas Nr. %1 stundu skaits ir mazāks par %2 stundām nekā noteikts!")
                      .arg(WeekNumber(date))
                      .arg(FormatNumber(missing, 2));
    }
    week = {};
  }
  return warnings;
}

QString CheckOvertimeLimit(EmployeeWorkTime& employee, double hours) {
  const Period month = WholeMonth(OpenMonth());
  const Period employed = employee.EmployedWithin(month);
  const TimeSheet normal{.days = employee.Calendar().GetDgrTabele(kReferenceSchedule, month.from)};
  const bool by_weekly_hours =
      GetDgrVirsstAprVeids(employee) == kOvertimeByWeeklyHours &&
      employee.Schedule().planned_time_kind == PlannedTimeKind::WeeklyHours;

  double limit = employed.IsEmpty() ? 0 : TabeleHoursInPeriod(normal, employed);
  int days_away = 0;
  for (const Period& absence : employee.PeriodsAway()) {
    const Period away = absence.Within(employed);
    if (away.IsEmpty()) continue;
    days_away += away.Days();
    if (!by_weekly_hours) limit = std::max(limit - TabeleHoursInPeriod(normal, away), 0.0);
  }
  if (by_weekly_hours) limit -= GetDgrNormSt(employee) / kDaysInWeek * days_away;
  limit += (month.Days() - days_away) / kDaysInWeek * kOvertimeHoursInWeek;

  const double excess = RoundTo(hours - limit, 2);
  if (excess <= 0) return {};
  return QString("Pārsniegtas pieļaujamās virsstundas par %1 stundām!")
      .arg(FormatNumber(excess, 2));
}

}  // namespace meldrux
