// Sick pay: the employer pays the first days of a sheet A or of an accident, the state the rest.

#include "events/absence_split.h"
#include "payroll/absences.h"
#include "payroll/calculation_steps.h"
#include "platform/db/database.h"

namespace meldrux {
namespace {

constexpr int kNoteLength = 100;

struct EmployerDay {
  QDate date;
  int men = 0;
  bool working = false;
  double percent = 0;
  double hours = 0;  // 0 on a day that is not paid.
  double amount = 0;
};
using EmployerDays = std::vector<EmployerDay>;

// "Men[0]: [75%]=75,00; [80%]=80,00; Men[1]: [80%]=40,00;"
QString SickNote(const EmployerDays& days) {
  QString note;
  double total = 0;
  for (auto day = days.begin(); day != days.end(); ++day) {
    if (day == days.begin() || day->men != day[-1].men) note += QString("Men[%1]: ").arg(day->men);
    total += day->amount;
    const auto next = day + 1;
    if (next != days.end() && next->men == day->men && next->percent == day->percent) continue;
    if (total > 0) {
      note += QString("[%1%]=%2; ").arg(static_cast<int>(day->percent)).arg(FormatMoney(total));
    }
    total = 0;
  }
  return note.left(kNoteLength).trimmed();
}

class SickSheet {
 public:
  SickSheet(TDarb& darb, const Row& sheet)
      : darb_(darb),
        month_(darb.month),
        sheet_(sheet),
        kind_(sheet.As<SickSheetKind>("KODS")),
        period_(EventPeriod(sheet)),
        paid_(WhenPaid(darb, sheet)),
        employer_days_(EmployersSickDays(period_.from)) {}

  void Pay() {
    if (kind_ == SickSheetKind::B) {
      LeaveToState(period_);
      darb_.month_neapl_min = GetNeaplMin(darb_, month_.men_s, darb_.sick_excluded_days);
      return StoreNote({});
    }
    if (paid_ == AbsencePaid::InAnotherMonth) return CountDaysPaidElsewhere();
    if (paid_ == AbsencePaid::AllNow && period_.from < month_.men_s) CountEarlierDaysPaidNow();
    if (sheet_.Flag("YESNO") || sheet_.Flag("IGNORE")) return;

    CountInterimDays(darb_,
                     std::min(employer_days_, period_.Within({period_.from, month_.men_b}).Days()));
    const EmployerDays days = PriceEmployerDays();
    LeaveToState({period_.from.addDays(std::ssize(days)), period_.to});
    for (const Period& piece : period_.ByMonth()) {
      const int men = MonthIndex(piece.from) - MonthIndex(month_.men_s);
      if (paid_ == AbsencePaid::AllNow || men == 0) BookMonth(days, men);
    }
    StoreNote(SickNote(days));
  }

 private:
  void LeaveToState(const Period& period) {
    const int days = period.Within(month_.Dates()).Days();
    darb_.sick_excluded_days += days;
    darb_.ExcludeStatePaidDays(days);
  }

  // The employer's days that reach into this month count as employment only if one is a working
  // day.
  void CountDaysPaidElsewhere() {
    const Period in_month = period_.Within(month_.Dates());
    const Period employers =
        in_month.Within({period_.from, period_.from.addDays(employer_days_ - 1)});
    darb_.min_days_cur = in_month.Days();
    if (employers.Days() == in_month.Days()) return;
    const bool any_worked = darb_.work_time.GetPeriodWorkDays(employers).working > 0;
    darb_.ExcludeStatePaidDays(in_month.Days() - (any_worked ? employers.Days() : 0));
  }

  void CountEarlierDaysPaidNow() {
    const QDate paid = sheet_.Date("DAT_3");
    darb_.min_days_cur = period_.to >= paid ? -period_.from.daysTo(paid) : -period_.to.day();
  }

  float Rate() const {
    if (const float entered = sheet_.Double("SUMMA"); entered > 0) return entered;
    return static_cast<float>(AbsenceRate(darb_.work_time, period_));
  }

  // `position` counts the days of the illness from 0.
  double PercentOn(int position) const {
    if (kind_ == SickSheetKind::Accident) return month_.Rate("NELAIMES_GAD");
    return month_.Rate(position == 0 ? "PR_SL1" : position <= 2 ? "PR_SL2" : "PR_SL3");
  }

  // After an accident every calendar day is paid.
  bool IsWorkingDay(const TimeSheet& sheet, QDate date) const {
    if (kind_ == SickSheetKind::Accident) return true;
    if (!sheet.IsEmpty()) return IsWorkDayCode(sheet.days.Code(date.day()));
    return darb_.work_time.IsWorkingDay(date, WorkDayTest::IgnoreHolidays);
  }

  // A day that already showed another absence no longer tells its hours.
  double HoursOn(const TimeSheet& sheet, QDate date) const {
    const bool known = sheet.days.Has(date.day()) && !IsAbsenceCode(sheet.days.Code(date.day()));
    return darb_.AveragesByHour() && known ? TabeleHoursInPeriod(sheet, {date, date})
                                           : kUsualDayHours;
  }

  // A sheet that continues an illness starts in the middle of the employer's days.
  EmployerDays PriceEmployerDays() const {
    const float rate = Rate();
    int position = std::max(sheet_.Int("KODS5") - 1, 0);
    const Period employers =
        period_.Within({period_.from, period_.from.addDays(employer_days_ - position - 1)});

    EmployerDays days;
    for (const Period& piece : employers.ByMonth()) {
      const QDate month = MonthStart(piece.from);
      TimeSheet sheet = EnteredPlan(darb_, month);
      if (sheet.IsEmpty()) sheet = SheetBeforeAbsence(darb_, sheet_, month);
      for (const QDate date : piece.Dates()) {
        EmployerDay day{.date = date,
                        .men = MonthIndex(month) - MonthIndex(month_.men_s),
                        .working = IsWorkingDay(sheet, date),
                        .percent = PercentOn(position++)};
        if (day.working && day.percent != 0) {
          day.hours = HoursOn(sheet, date);
          day.amount = (darb_.AveragesByHour() ? day.hours : 1) * day.percent / 100 * rate;
        }
        days.push_back(day);
      }
    }
    return days;
  }

  // Each day is borne by the unit that he was posted to on it.
  size_t SegmentOf(QDate date) const {
    if (darb_.segments.empty()) return 0;
    const auto found = std::ranges::find(darb_.segments, darb_.work_time.GetStrvAtDate(date),
                                         &UnitSegment::isstrv);
    return found == darb_.segments.end() ? 0 : found - darb_.segments.begin();
  }

  void BookMonth(const EmployerDays& days, int men) {
    const bool by_units = !darb_.segments.empty();
    std::vector<TSumma> lines(by_units ? darb_.segments.size() : 1);
    int calendar_days = 0;
    for (const EmployerDay& day : days) {
      if (day.men != men) continue;
      ++calendar_days;
      TSumma& line = lines[SegmentOf(day.date)];
      line.dd += day.working;
      line.st += day.hours;
      line.summa += day.amount;
      if (by_units) line.summa = static_cast<float>(line.summa);
      if (darb_.turns_15 && day.date >= darb_.date_of_15) darb_.earned_since_15 += day.amount;
    }
    if (men == 1 && calendar_days > 0) darb_.min_days_next = calendar_days;

    for (size_t i = 0; i < lines.size(); ++i) {
      darb_.Add(pay_code::kSickPay, {.summa = RoundTo(lines[i].summa, 2),
                                     .dd = lines[i].dd,
                                     .st = lines[i].st,
                                     .men = men,
                                     .isstrv = by_units ? darb_.segments[i].isstrv : darb_.isstrv,
                                     .isizm = sheet_.Int("ISN")});
    }
  }

  void StoreNote(const QString& note) const {
    Db().Update("A_IZM", sheet_.Int("ISN"), {{"TXT2", note}});
  }

  TDarb& darb_;
  const CalculationMonth& month_;
  const Row& sheet_;
  const SickSheetKind kind_;
  const Period period_;
  const AbsencePaid paid_;
  const int employer_days_;
};

}  // namespace

void PaySickLeaveSheet(TDarb& darb, const Row& sheet) { SickSheet(darb, sheet).Pay(); }

}  // namespace meldrux
