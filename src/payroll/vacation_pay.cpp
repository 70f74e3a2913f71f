// Pay for vacations, business trips and justified absences.

#include "core/worktime/average_earnings.h"
#include "core/worktime/daily_rate.h"
#include "events/absence_split.h"
#include "payroll/absences.h"
#include "payroll/calculation_steps.h"

namespace meldrux {
namespace {

// Vacation pay is borne by the units that he worked in over so many closed months.
constexpr int kMonthsOfUnitHistory = 6;
// Four calendar weeks of vacation are twenty paid days.
constexpr double kCalendarDaysOfLeave = 28;
constexpr double kPaidDaysOfLeave = 20;

// The absences that are no vacation: each has a pay code of its own, and may keep his own rate.
const std::map<VacationKind, QString> kOwnRateCodes = {
    {VacationKind::Study, "24"},         {VacationKind::BusinessTrip, "14"},
    {VacationKind::HealthCheck, "VP"},   {VacationKind::DonorDay, "DD"},
    {VacationKind::Training, "KVP"},     {VacationKind::Bereavement, "GLN"},
    {VacationKind::Relocation, "DVM"},   {VacationKind::Summons, "TII"},
    {VacationKind::ForceMajeure, "NVA"}, {VacationKind::OtherReason, "CD"},
};

struct PaidTime {
  double days = 0;
  double hours = 0;
};

class Absence {
 public:
  Absence(TDarb& darb, const Row& event)
      : darb_(darb),
        month_(darb.month),
        event_(event),
        kind_(event.As<VacationKind>("KODS1")),
        period_(EventPeriod(event)),
        in_month_(period_.Within(month_.Dates())),
        paid_(WhenPaid(darb, event)) {}

  void Pay() {
    if (period_.IsEmpty()) return;
    CountLeaveDays();
    const bool unpaid = event_.Flag("YESNO1");
    if (paid_ == AbsencePaid::InAnotherMonth) {
      if (!unpaid && HasWorkingDayInMonth()) darb_.min_days_cur = in_month_.Days();
      return;
    }
    if (event_.Flag("YESNO")) return;  // Paid already.
    if (unpaid) return darb_.ExcludeUnpaidDays(in_month_.Days());
    if (event_.Flag("IGNORE")) {
      darb_.vacation_days_booked += DaysOffBalance();
      return;
    }

    darb_.vacation_days_taken += DaysOffBalance();
    if (kind_ == VacationKind::Compensation) return PayCompensation();
    const float rate = Rate();
    for (const Period& piece : PiecesDue()) PayPiece(piece, rate);
  }

 private:
  bool IsOwnRateKind() const { return kOwnRateCodes.contains(kind_); }
  bool KeepsOwnRate() const { return IsOwnRateKind() && !darb_.AbsencesAtAverage(); }

  // These count whoever pays for them.
  void CountLeaveDays() {
    if (kind_ == VacationKind::ChildCare || kind_ == VacationKind::Pregnancy) {
      darb_.leave_excluded_days += in_month_.Days();
      darb_.ExcludeStatePaidDays(in_month_.Days());
    }
    if (kind_ == VacationKind::Unpaid) darb_.unpaid_leave_days += in_month_.Days();
  }

  bool HasWorkingDayInMonth() const {
    return darb_.work_time.Calendar().GetPeriodWorkDays({}, in_month_).working > 0;
  }

  float Rate() const {
    if (const float entered = event_.Double("SUMMA"); entered > 0) return entered;
    if (KeepsOwnRate()) return GetDailyRate(darb_.work_time, period_);
    if (kind_ != VacationKind::Compensation) {
      return static_cast<float>(AbsenceRate(darb_.work_time, period_));
    }
    // Unused days are days on every schedule.
    AverageRequest request = CompensationAverage(darb_.work_time);
    request.hours_per_day = darb_.AvgSt();
    return CalcAverageEarnings(darb_.work_time, request).daily;
  }

  // A regular vacation is paid from one month back to two months ahead at most.
  Period PayablePeriod() const {
    if (kind_ != VacationKind::Annual && kind_ != VacationKind::Additional) return period_;
    return period_.Within({AddMonths(month_.men_s, -1), MonthEnd(AddMonths(month_.men_s, 2))});
  }

  std::vector<Period> PiecesDue() const {
    return (paid_ == AbsencePaid::MonthByMonth ? in_month_ : PayablePeriod()).ByMonth();
  }

  TimeSheet SheetOf(const Period& piece) const {
    const QDate month = MonthStart(piece.from);
    const TimeSheet plan =
        kind_ == VacationKind::Training ? EnteredPlan(darb_, month) : TimeSheet();
    return plan.IsEmpty() ? SheetBeforeAbsence(darb_, event_, month) : plan;
  }

  // Without a time sheet his schedule decides; a trip then lasts every day.
  PaidTime WorkingTime(const TimeSheet& sheet, const Period& piece) const {
    if (!sheet.IsEmpty()) {
      return {1.0 * CountWorkedDaysInPeriod(sheet.days, piece), TabeleHoursInPeriod(sheet, piece)};
    }
    const double days = kind_ == VacationKind::BusinessTrip
                            ? piece.Days()
                            : darb_.work_time.GetPeriodWorkDays(piece).working;
    return {days, days * kUsualDayHours};
  }

  PaidTime TimeOf(const Period& piece) const {
    if (kind_ == VacationKind::Paternity) return {};  // The state pays.
    if (darb_.Schedule().vacation_days != VacationDays::Calendar || IsOwnRateKind()) {
      return WorkingTime(SheetOf(piece), piece);
    }
    const DayString calendar = ReferenceSheet(darb_, piece.from).days;
    const int holidays = CountHolidaysInRange(calendar, piece.from.day(), piece.to.day()).holidays;
    const double days =
        RoundTo((piece.Days() - holidays) / kCalendarDaysOfLeave * kPaidDaysOfLeave, 2);
    return {days, days * kUsualDayHours};
  }

  // `KODS` is the days compensated, or else additional days, which are credited with the last
  // piece.
  double DaysOffBalance() const {
    if (kind_ == VacationKind::Compensation) return event_.Double("KODS");
    const bool uses_balance =
        !IsOwnRateKind() && kind_ != VacationKind::Additional && kind_ != VacationKind::PaidHoliday;
    double days = 0;
    for (const Period& piece : PiecesDue()) {
      if (uses_balance) days += TimeOf(piece).days;
      if (piece.to == PayablePeriod().to) days -= event_.Double("KODS");
    }
    return days;
  }

  double Price(const PaidTime& time, float rate) const {
    const bool by_hour = KeepsOwnRate() ? darb_.tl : darb_.AveragesByHour();
    return rate * (by_hour ? time.hours : time.days);
  }

  void PayPiece(const Period& piece, float rate) {
    const int men = MonthIndex(piece.from) - MonthIndex(month_.men_s);
    if (men == 0 && kind_ != VacationKind::ChildCare) CountInterimDays(darb_, piece.Days());
    if (men == 1) darb_.min_days_next = piece.Days();
    if (darb_.turns_15 && piece.to >= darb_.date_of_15) {
      darb_.earned_since_15 += Price(TimeOf(piece.Within({darb_.date_of_15, piece.to})), rate);
    }

    const PaidTime time = TimeOf(piece);
    Book(IsOwnRateKind() ? kOwnRateCodes.at(kind_) : pay_code::kVacation,
         {.summa = Price(time, rate),
          .dd = time.days,
          .st = time.hours,
          .men = men,
          .subcode = static_cast<int>(kind_)});
  }

  void PayCompensation() {
    const double days = event_.Double("KODS");
    Book(pay_code::kCompensation,
         {.summa = days * Rate(), .dd = days, .st = days * kUsualDayHours});
  }

  void Book(const QString& sifrs, TSumma line) {
    line.isstrv = darb_.isstrv;
    line.isizm = event_.Int("ISN");

    std::map<int, double> hours;
    double total = 0;
    for (const TSumma& past : darb_.closed.Between(AddMonths(month_.men_s, -kMonthsOfUnitHistory),
                                                   AddMonths(month_.men_s, -1))) {
      if (month_.atval_aprekins || past.code->sifrs != pay_code::kSalary) continue;
      hours[past.isstrv] += past.st;
      total += past.st;
    }
    std::vector<UnitWeight> units;
    for (const auto& [unit, unit_hours] : hours) units.push_back({unit, unit_hours});

    for (TSumma share : SpreadOverUnits(line, units, total)) {
      share.summa = RoundTo(share.summa, 2);
      darb_.Add(sifrs, share);
    }
  }

  TDarb& darb_;
  const CalculationMonth& month_;
  const Row& event_;
  const VacationKind kind_;
  const Period period_;
  const Period in_month_;
  const AbsencePaid paid_;
};

}  // namespace

void PayVacationEvent(TDarb& darb, const Row& event) { Absence(darb, event).Pay(); }

}  // namespace meldrux
