// Pay for working time: the salary, paid public holidays, and night, holiday and overtime hours.

#include "core/worktime/average_earnings.h"
#include "core/worktime/daily_rate.h"
#include "payroll/calculation_steps.h"
#include "payroll/day_counts.h"

namespace meldrux {
namespace {

// A monthly salary or an hourly rate, and what an hour is worth by it.
struct Wage {
  double amount = 0;
  bool by_hour = false;
  double hourly_rate = 0;
};

// The month's salary before and after a change.
struct SalaryParts {
  double old_part = 0;
  double new_part = 0;
};

double Ratio(double amount, double divisor) { return divisor == 0 ? 0 : amount / divisor; }

// Only an hourly rate is raised to the minimum.
Wage WageOf(const TDarb& darb, double amount, bool by_hour, double hours) {
  if (!by_hour) return {.amount = amount, .hourly_rate = RoundTo(Ratio(amount, hours), 4)};
  const double rate = std::max(amount, darb.month.Rate("MIN_LIKME"));
  return {.amount = rate, .by_hour = true, .hourly_rate = rate};
}

// The digits beyond the cents are kept apart; two of them are the third and the fourth decimal.
Wage PresentWage(const TDarb& darb) {
  const int zime3 = darb.employee.Int("ZIME3");
  const int decimals = zime3 == 0 ? 2 : QString::number(zime3).size() == 2 ? 4 : 3;
  const double amount = darb.employee.Double("VUDU") + zime3 / std::pow(10, decimals);
  return WageOf(darb, RoundTo(amount, decimals), darb.tl, darb.planned_hours);
}

Wage NewWage(const TDarb& darb) {
  const int zime3 = darb.employee.Int("NEW_ZIME3");
  const double amount = RoundTo(darb.employee.Double("NEW_VUDU") + zime3 / 1000.0, zime3 ? 3 : 2);
  return WageOf(darb, amount, darb.employee.Flag("NEW_VUDU_TL"), darb.new_vudu_hours);
}

class BasePay {
 public:
  explicit BasePay(TDarb& darb) : darb_(darb), old_(PresentWage(darb)), new_(NewWage(darb)) {}

  void Book() {
    PricePremiumHours();
    const double holidays = PaidHolidays();
    if (holidays > 0) {
      BookOverSegments(pay_code::kPaidHoliday,
                       {.summa = holidays, .dd = 1.0 * darb_.paid_holiday_days});
    }
    BookSalary(old_.by_hour ? HourlyPay() : MonthlyPay(holidays));
    BookPremium(pay_code::kNightHours, darb_.night_pay, darb_.night_hours);
    BookPremium(pay_code::kHolidayHours, darb_.holiday_hours_pay, darb_.holiday_hours);
    BookPremium(pay_code::kOvertime, darb_.overtime_pay, darb_.overtime_hours);
  }

 private:
  double OldHours() const { return darb_.worked_hours - darb_.new_vudu_hours; }
  double OldDays() const { return darb_.worked_days - darb_.new_vudu_days; }
  double NewHourlyPay() const { return RoundTo(new_.amount * darb_.new_vudu_hours, 2); }
  bool SalaryGoesByHours() const { return darb_.employee.Flag("PEC_ST"); }

  double Premium(const char* percent, const Wage& wage, double hours) const {
    return RoundTo(darb_.month.Rate(percent) * (wage.hourly_rate * hours) / 100, 2);
  }

  void PricePremiumHours() {
    darb_.night_pay = Premium("PAR_NST", old_, darb_.night_hours);
    if (darb_.holiday_hours != 0) {
      const double before_change =
          std::max(darb_.holiday_hours - darb_.new_vudu_holiday_hours, 0.0);
      darb_.holiday_hours_pay = Premium("PAR_SST", new_, darb_.new_vudu_holiday_hours) +
                                Premium("PAR_SST", old_, before_change);
    }
    if (darb_.overtime_hours == 0) return;
    darb_.overtime_pay = OvertimePricingOf(darb_.Schedule()) == OvertimePricing::AverageMonth
                             ? OvertimeAtAverageMonth()
                             : Premium("PAR_VST", old_, darb_.overtime_hours);
  }

  // The salary over the hours of the year's average month, with no percentage.
  double OvertimeAtAverageMonth() {
    double year_hours = 0;
    for (int month = 1; month <= kMonthsInYear; ++month) {
      year_hours += TabeleHours(ReferenceSheet(darb_, QDate(darb_.month.men_s.year(), month, 1)));
    }
    const double norm = year_hours / kMonthsInYear * WorkloadOf(darb_.Schedule());
    if (norm == 0) darb_.Notify("gada darba laika norma ir 0, tāpēc virsstundas nav apmaksātas.");
    return RoundTo(Ratio(darb_.employee.Double("VUDU"), norm) * darb_.overtime_hours, 2);
  }

  double PaidHolidays() {
    if (darb_.paid_holiday_days <= 0) return 0;
    if (!darb_.AbsencesAtAverage()) {
      const double rate = GetDailyRate(darb_.work_time, {darb_.month.men_s, darb_.month.men_s});
      return darb_.paid_holiday_days * rate * (darb_.tl ? kUsualDayHours : 1);
    }
    const AverageEarnings average =
        CalcAverageEarnings(darb_.work_time, {.hours_per_day = darb_.AvgSt()});
    const double hourly = average.hourly.value_or(0);
    return darb_.paid_holiday_days *
           (darb_.AveragesByHour() ? hourly * kUsualDayHours : average.daily);
  }

  SalaryParts HourlyPay() const {
    const double old_part = RoundTo(OldHours() * old_.amount, 2);
    if (new_.by_hour) return {old_part, NewHourlyPay()};
    if (SalaryGoesByHours()) {
      const double rate = RoundTo(Ratio(new_.amount, darb_.planned_hours), 3);
      return {old_part, RoundTo(rate * darb_.new_vudu_hours, 2)};
    }
    return {old_part, Ratio(new_.amount, darb_.planned_days) * darb_.new_vudu_days};
  }

  SalaryParts MonthlyPay(double paid_holidays) {
    const bool by_workload = darb_.Schedule().planned_time_kind == PlannedTimeKind::Workload;
    const SalaryParts parts = !SalaryGoesByHours() ? SalaryByDays(paid_holidays)
                              : by_workload        ? SalaryByWorkload()
                                                   : SalaryByHours();
    return {RoundTo(parts.old_part, 2), RoundTo(parts.new_part, 2)};
  }

  // He is due the hours of his workload, less his absences, even when he was given fewer.
  SalaryParts SalaryByWorkload() {
    const double planned = darb_.planned_hours;
    if (planned == 0) return {};
    const TimeSheet full_time = ReferenceSheet(darb_, darb_.month.men_s);
    const double due = darb_.work_time.TabeleHoursNotAbsent(full_time, darb_.employment) *
                       WorkloadOf(darb_.Schedule());
    const double hours = darb_.worked_hours < due ? due : OldHours();
    return {darb_.employee.Double("VUDU") / planned * hours,
            new_.by_hour ? NewHourlyPay() : new_.amount / planned * darb_.new_vudu_hours};
  }

  SalaryParts SalaryByHours() const {
    const double planned = darb_.planned_hours;
    if (darb_.worked_hours == 0 || planned == 0) return {};
    if (darb_.worked_hours == planned && darb_.new_vudu_hours == 0) return {old_.amount};
    return {
        RoundTo(old_.amount / planned, 3) * OldHours(),
        new_.by_hour ? NewHourlyPay() : RoundTo(new_.amount / planned, 4) * darb_.new_vudu_hours};
  }

  SalaryParts SalaryByDays(double paid_holidays) {
    if (darb_.worked_days == 0) return {};
    const int pay_days = darb_.planned_days + (darb_.month.apmaks_sv ? darb_.paid_holiday_days : 0);
    const bool in_full = pay_days == darb_.worked_days && darb_.new_vudu_days == 0;

    SalaryParts parts{old_.amount};
    if (!in_full && pay_days != 0) {
      parts = {old_.amount / pay_days * OldDays(),
               new_.by_hour ? NewHourlyPay() : new_.amount / pay_days * darb_.new_vudu_days};
    }
    if (darb_.month.min_vudu_fix && !darb_.Schedule().part_time) {
      const double minimum = in_full ? darb_.month.min_vudu : MinimumWageFor(pay_days);
      const double earned = parts.old_part + parts.new_part + darb_.night_pay +
                            darb_.holiday_hours_pay + darb_.overtime_pay + paid_holidays;
      parts.old_part += std::max(minimum - earned, 0.0);
    }
    return parts;
  }

  // By calendar days for a part of the month in employment, otherwise by the days worked.
  double MinimumWageFor(int pay_days) const {
    const CalculationMonth& month = darb_.month;
    const int employed = darb_.employment.Days();
    if (employed != month.days) return RoundTo(employed * (month.min_vudu / month.days), 2);
    if (pay_days > darb_.worked_days) return month.min_vudu / pay_days * darb_.worked_days;
    return month.min_vudu;
  }

  void BookSalary(const SalaryParts& parts) {
    if (parts.new_part > 0) {
      BookSalaryPart(
          {.summa = parts.new_part, .dd = darb_.new_vudu_days, .st = darb_.new_vudu_hours});
      if (parts.old_part > 0) {
        BookSalaryPart({.summa = parts.old_part, .dd = OldDays(), .st = OldHours()});
      }
    } else if (const double whole = parts.old_part + parts.new_part; whole > 0) {
      BookSalaryPart({.summa = whole, .dd = 1.0 * darb_.worked_days, .st = darb_.worked_hours},
                     /*is_whole_month=*/true);
    }
  }

  // A unit where he worked no hour gets no salary line. Of a whole month's salary each unit shows
  // the time really worked there.
  void BookSalaryPart(TSumma line, bool is_whole_month = false) {
    line.isstrv = darb_.isstrv;
    std::vector<TSumma> shares = SpreadOverSegments(darb_, line);
    for (size_t i = 0; i < shares.size(); ++i) {
      if (shares.size() > 1) {
        const UnitSegment& segment = darb_.segments[i];
        if (segment.hours <= 0) continue;
        if (is_whole_month) {
          shares[i].dd = segment.days;
          shares[i].st = segment.hours;
        }
      }
      darb_.lines.Add(darb_.month.codes.Named(pay_code::kSalary), shares[i]);
    }
  }

  void BookPremium(const QString& sifrs, double pay, double hours) {
    if (hours > 0) BookOverSegments(sifrs, {.summa = pay, .st = hours});
  }

  // These lines record time as well as money, so they stay when their amount is 0.
  void BookOverSegments(const QString& sifrs, TSumma line) {
    line.isstrv = darb_.isstrv;
    for (const TSumma& share : SpreadOverSegments(darb_, line)) {
      darb_.lines.Add(darb_.month.codes.Named(sifrs), share);
    }
  }

  TDarb& darb_;
  const Wage old_;
  const Wage new_;
};

}  // namespace

void CalcBasePay(TDarb& darb) { BasePay(darb).Book(); }

}  // namespace meldrux
