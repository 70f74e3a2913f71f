// Stores an employee's calculation: his pay lines, his month's figures and his card.

#include "core/worktime/average_earnings.h"
#include "payroll/calculation_steps.h"
#include "payroll/vacation_balance.h"
#include "platform/db/database.h"

namespace meldrux {
namespace {

struct WorkedTime {
  double days = 0;
  double hours = 0;
};

void RequireNumbers(const Params& values) {
  for (const Param& value : values) {
    if (value.value.typeId() == QMetaType::Double && !std::isfinite(value.value.toDouble())) {
      throw Error(QString("Aprēķinā radās nederīga vērtība (%1).").arg(value.name.toUpper()));
    }
  }
}

void Append(Params& values, const Params& more) {
  values.insert(values.end(), more.begin(), more.end());
}

// Absences were not worked, and premium hours are among the salary's already.
bool CountsAsWorked(const QString& sifrs) {
  using namespace pay_code;
  static const QStringList kNotWorked = {kVacation,   kCompensation, kSickPay,
                                         kNightHours, kHolidayHours, kOvertime};
  return !kNotWorked.contains(sifrs);
}

// A salary that is not paid out leaves neither its line nor its income tax.
WorkedTime WritePayLines(const TDarb& darb) {
  const bool no_salary = darb.employee.Flag("NO_SALARY");
  WorkedTime worked;
  for (const TSumma& line : darb.lines) {
    const QString& sifrs = line.code->sifrs;
    if (no_salary && (sifrs == pay_code::kSalary || sifrs == pay_code::kIncomeTax)) continue;

    const Params arguments = {{"iskadri", darb.iskadri},
                              {"apr_nr", 0},
                              {"isstrv", line.isstrv},
                              {"isizm", line.isizm},
                              {"issifrs", line.code->isn},
                              {"men", line.men},
                              {"summa", RoundTo(line.summa, 2)},
                              {"dd", line.dd},
                              {"st", RoundTo(line.st, 2)},
                              {"isgabdar", line.isgabdar},
                              {"skaits", RoundTo(line.skaits, 2)},
                              {"subcode", line.subcode},
                              {"sum_for_vudu", line.sum_for_vudu},
                              {"issupervisor", darb.employee.Int("ISSUPERVISOR")},
                              {"datums", darb.month.men_s}};
    RequireNumbers(arguments);
    Db().Call("ADD_PPM", arguments);
    if (CountsAsWorked(sifrs)) {
      worked.days += line.dd;
      worked.hours += RoundTo(line.st, 2);
    }
  }
  return worked;
}

// A relief has three columns: for the salary run, for all interim runs, and for both.
struct ReliefFigure {
  QString column;
  double amount;
  double stizm;
};

std::array<ReliefFigure, 6> ReliefFigures(const TDarb& darb) {
  return {{{"NEAPL_MIN", darb.applied_neapl_min, darb.neapl_min_stizm},
           {"ATV_APG", darb.relief_dependants.amount, darb.relief_dependants.stizm},
           {"ATV_REP", darb.relief_repressed.amount, darb.relief_repressed.stizm},
           {"ATV_NAC", darb.relief_national.amount, darb.relief_national.stizm},
           {"ATV_INV", darb.relief_disability.amount, darb.relief_disability.stizm},
           {"ATV_AUT", darb.relief_extra, darb.relief_extra}}};
}

int ScheduleDays(const TDarb& darb) { return CountWorkedDays(darb.schedule_tabele.days); }
// Shares of a day may add up to just short of a whole one.
int WholeDays(double days) { return static_cast<int>(RoundTo(days, 6)); }

Params SalaryFigures(const TDarb& darb, const WorkedTime& worked) {
  Params figures = {
      {"APM_DD", darb.workday_count},       {"NEAPM_DD", darb.planned_days - darb.workday_count},
      {"NOSTR_DD", WholeDays(worked.days)}, {"NOSTR_ST", worked.hours},
      {"GRAF_DD", ScheduleDays(darb)},      {"DD_SV", darb.paid_holiday_days},
      {"SV_ST", darb.holiday_hours},        {"NAKTS_ST", darb.night_hours},
      {"VIRS_ST", darb.overtime_hours}};
  for (const ReliefFigure& relief : ReliefFigures(darb)) {
    const double amount = RoundTo(relief.amount, 2);
    const double interim = darb.employee.Double(relief.column + "_STIZM");
    figures.emplace_back(relief.column, amount);
    figures.emplace_back(relief.column + "_KOPA", RoundTo(interim + amount, 2));
  }
  return figures;
}

// These add up over the month's interim runs.
Params InterimFigures(const TDarb& darb, const WorkedTime& worked) {
  const Row& before = darb.employee;
  Params figures = {
      {"NOSTR_DD", before.Int("NOSTR_DD") + WholeDays(worked.days)},
      {"NOSTR_ST", before.Double("NOSTR_ST") + worked.hours},
      {"GRAF_DD", before.Int("GRAF_DD") != 0 ? before.Int("GRAF_DD") : ScheduleDays(darb)},
      {"VUDU_KAL_DD", darb.month.days - darb.interim_days - darb.vudu_kal_dd}};
  for (const ReliefFigure& relief : ReliefFigures(darb)) {
    const double used =
        RoundTo(before.Double(relief.column + "_STIZM") + RoundTo(relief.stizm, 2), 2);
    figures.emplace_back(relief.column + "_STIZM", used);
    figures.emplace_back(relief.column + "_KOPA", used);
  }
  return figures;
}

// With no salary line for the database to go by, the employer's contribution is worked out here.
Params EmployersContribution(const TDarb& darb) {
  if (!darb.employee.Flag("NO_SALARY") && !darb.nav_sn) return {};
  const double of_earlier_runs =
      darb.employee.Flag("HAS_CARD") ? darb.employee.Double("SOC_UZN") : 0;
  const double own = RoundTo(darb.sn_base_total * 0.01 * darb.employer_rate, 2);
  return {{"SOC_UZN", RoundTo(of_earlier_runs + own, 2)}};
}

// A run that takes no days leaves a balance alone that has been reduced already.
double ClosingBalance(TDarb& darb) {
  const double start = darb.employee.Double("VAC_DAYS_START");
  const double end = darb.employee.Double("VAC_DAYS_END");
  if (darb.neapl_min_stizm == 0 && darb.vacation_days_taken == 0 && end > 0 &&
      RoundTo(start, 3) > RoundTo(end, 3)) {
    return end;
  }
  const double earned = EarnedVacationDays({.month = darb.month.men_s,
                                            .employed_days = darb.employment.Days(),
                                            .child_care_days = darb.leave_excluded_days,
                                            .unjustified_days = darb.unjustified_absence_days},
                                           darb.Schedule(), darb.events);
  return RoundTo(start + earned - darb.vacation_days_booked - darb.vacation_days_taken, 3);
}

Params VacationBalance(TDarb& darb) {
  if (darb.employee.As<AgreementKind>("AGREEMENT_TYPE") != AgreementKind::Employment) {
    return NoVacationBalance();
  }
  const bool left_to_interim_run =
      darb.month.IsSalaryRun() && darb.neapl_min_stizm != 0 && darb.vacation_days_taken == 0;
  if (left_to_interim_run) return {};

  const double start = darb.employee.Double("VAC_DAYS_START");
  const double day =
      start == 0 ? 0 : CalcAverageEarnings(darb.work_time, {.hours_per_day = darb.AvgSt()}).daily;
  const double value = RoundTo(start * day, 3);
  return {{"VAC_DAYS_START", start},
          {"VAC_DAYS_END", ClosingBalance(darb)},
          {"VAC_AMT_START", value},
          {"VAC_TAX_AMT_START", RoundTo(value / 100 * darb.employer_rate, 2)}};
}

}  // namespace

void WriteResults(TDarb& darb) {
  // Somebody who earned nothing has been calculated too, and a line says so.
  if (darb.lines.IsEmpty()) {
    darb.lines.Add(darb.month.codes.Named(pay_code::kSalary), {.isstrv = darb.isstrv});
  }
  const WorkedTime worked = WritePayLines(darb);

  Params figures = {{"VUDU_VST", darb.overtime_pay},
                    {"VUDU_SVST", darb.holiday_hours_pay},
                    {"VUDU_NST", darb.night_pay},
                    {"SUMMA_15GAD", double{darb.earned_since_15}}};
  Append(figures,
         darb.month.IsSalaryRun() ? SalaryFigures(darb, worked) : InterimFigures(darb, worked));
  Append(figures, EmployersContribution(darb));
  Append(figures, VacationBalance(darb));
  RequireNumbers(figures);
  Db().Update("N_KADRI", darb.iskadri, figures);

  // The first also totals his lines, by SET_VUDU.
  Db().Call("SET_SOC_UZN_FOR_ONE", {{"g_iskadri", darb.iskadri}});
  Db().Call("STORE_CARD", {{"iskadri", darb.iskadri}, {"men_s", darb.month.men_s}});
}

}  // namespace meldrux
