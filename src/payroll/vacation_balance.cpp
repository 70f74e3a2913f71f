#include "payroll/vacation_balance.h"

#include "core/audit.h"
#include "core/data_module.h"
#include "core/month_rates.h"
#include "core/worktime/average_earnings.h"
#include "payroll/calculation.h"
#include "payroll/contribution_rates.h"
#include "payroll/day_counts.h"
#include "payroll/shared_rows.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

constexpr int kWeeksOfVacation = 4;
constexpr int kFullWeekDays = 5;
constexpr int kUnpaidDaysThatEarn = 28;

int UnpaidDaysBeyondLimit(const EmployeeEvents& events, QDate month) {
  const int before =
      events.CountLeaveDays({QDate(month.year(), 1, 1), month.addDays(-1)}, VacationKind::Unpaid);
  const int now = events.CountLeaveDays(WholeMonth(month), VacationKind::Unpaid);
  return std::clamp(before + now - kUnpaidDaysThatEarn, 0, now);
}

int DaysAWeek(const WorkSchedule& schedule) {
  if (!schedule.part_time) return kFullWeekDays;
  return std::count_if(schedule.pattern.begin(), schedule.pattern.begin() + kDaysInWeek,
                       [](const WorkSchedule::Day& day) { return day.working; });
}

// Additional vacation, and additional days within a vacation, do not come from the balance.
double DaysTaken(const TSummList& lines, const EmployeeEvents& events, const Period& month) {
  double days = 0;
  for (const TSumma& line : lines) {
    const bool is_additional = line.subcode == static_cast<int>(VacationKind::Additional);
    if (line.code->sifrs == pay_code::kVacation && !is_additional) days += line.dd;
  }
  for (const Row& vacation : events.Touching(month, EventKind::Vacation)) {
    if (!month.Contains(vacation.Date("DAT_S"))) continue;
    const bool is_compensation = vacation.As<VacationKind>("KODS1") == VacationKind::Compensation;
    days += (is_compensation ? 1 : -1) * std::max(vacation.Double("KODS"), 0.0);
  }
  return RoundTo(days, 3);
}

class ClosedMonthBalances {
 public:
  explicit ClosedMonthBalances(QDate month)
      : month_(WholeMonth(month)), rates_(MonthRatesRow(month)) {}

  // False when nobody has that month in the archive.
  bool Recalculate() {
    const Rows archived =
        Db().Select(R"(
        SELECT a.ISN, a.ISKADRI, a.ISDGR, a.AGREEMENT_TYPE, a.TABELE,
               a.INVALIDS, a.PENSIONARS, a.PENSIONARS_IZD,
               COALESCE(earlier.VAC_DAYS_END, a.VAC_DAYS_START) AS BROUGHT_FORWARD
        FROM A_ARC a
        LEFT JOIN A_ARC earlier ON earlier.ISKADRI = a.ISKADRI AND earlier.ISARCPRM = :isarcprm_old
        WHERE a.ISARCPRM = :isarcprm_new)",
                    {{"isarcprm_new", rates_.Int("ISN")},
                     {"isarcprm_old", MonthRatesRow(AddMonths(month_.from, -1)).Int("ISN")}});
    for (const Row& row : archived) {
      const bool earns = row.As<AgreementKind>("AGREEMENT_TYPE") == AgreementKind::Employment;
      Db().Update("A_ARC", row.Int("ISN"), earns ? BalanceOf(row) : NoVacationBalance());
    }
    return !archived.empty();
  }

 private:
  Params BalanceOf(const Row& row) {
    const int iskadri = row.Int("ISKADRI");
    EmployeeWorkTime work_time(calendar_, iskadri);
    const EmployeeEvents events(iskadri, month_.from, QDate(month_.from.year(), 1, 1));
    const double earned = EarnedVacationDays(
        {.month = month_.from,
         .employed_days = work_time.EmployedWithin(month_).Days(),
         .child_care_days = events.CountLeaveDays(month_, VacationKind::ChildCare) +
                            events.CountLeaveDays(month_, VacationKind::Pregnancy),
         .unjustified_days = CountUnjustifiedAbsences(DayString(row.Text("TABELE")))},
        calendar_.Schedule(row.Int("ISDGR")), events);
    const TSummList lines = ClosedLines(codes_, iskadri, month_.from, month_.from).Of(month_.from);

    const double start = RoundTo(row.Double("BROUGHT_FORWARD"), 3);
    const double value = start * CalcAverageEarnings(work_time, {.month = month_.from}).daily;
    const double employer_rate = RatesFor(InsuranceCategory(row), rates_).employer;
    return {{"VAC_DAYS_START", start},
            {"VAC_DAYS_END", RoundTo(start + earned - DaysTaken(lines, events, month_), 3)},
            {"VAC_AMT_START", value},
            {"VAC_TAX_AMT_START", RoundTo(value / 100 * employer_rate, 2)}};
  }

  const Period month_;
  const Row rates_;
  const PayCodeBook codes_;
  WorkCalendar calendar_;
};

void BringLastBalancesForward() {
  const Rows balances = Db().Select(R"(
      SELECT ISKADRI, VAC_DAYS_END FROM A_ARC
      WHERE VAC_DAYS_END IS NOT NULL
        AND ISARCPRM = (SELECT FIRST 1 m.ISN FROM A_ARCPRM m
                        WHERE EXISTS (SELECT 1 FROM A_ARC a WHERE a.ISARCPRM = m.ISN)
                        ORDER BY m.MEN_S DESC))");
  for (const Row& balance : balances) {
    Db().Update("N_KADRI", balance.Int("ISKADRI"),
                {{"VAC_DAYS_START", RoundTo(balance.Double("VAC_DAYS_END"), 3)}});
  }
}

}  // namespace

double EarnedVacationDays(const VacationMonth& days, const WorkSchedule& schedule,
                          const EmployeeEvents& events) {
  const double month_days = days.month.daysInMonth();
  double share =
      RoundTo((days.employed_days - days.child_care_days - days.unjustified_days) / month_days, 2);
  share = RoundTo(share - UnpaidDaysBeyondLimit(events, days.month) / month_days, 2);
  return std::max(share, 0.0) * DaysAWeek(schedule) * kWeeksOfVacation / kMonthsInYear;
}

Params NoVacationBalance() {
  return {
      {"VAC_DAYS_START", 0}, {"VAC_DAYS_END", 0}, {"VAC_AMT_START", 0}, {"VAC_TAX_AMT_START", 0}};
}

void RecalculateVacationDays(QDate month) {
  UnitOfWork unit;
  if (!ClosedMonthBalances(month).Recalculate() && month == OpenMonth()) BringLastBalancesForward();
  WriteAuditLog(
      {.action = "Pārreķina", .note = "Uzkrātā atvaļinājuma pārreķins: " + FormatDate(month)});
  unit.Commit();
  RefreshOpen({&DataUnitXE().KadriQuery, &DataUnitXE().ArcTable});
  ShowMessage("Pārrēķins pabeigts!");
}

}  // namespace meldrux
