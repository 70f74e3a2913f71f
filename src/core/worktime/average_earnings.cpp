#include "core/worktime/average_earnings.h"

#include "core/data_module.h"
#include "core/month_rates.h"
#include "platform/formats/latvian.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

// The months of an average, where the month's rates name no other number; also the paid months
// from which on the month of the event is left out.
constexpr int kUsualMonths = 6;
// Added once to a longer window, so that it holds six months from the first with earnings.
constexpr int kExtraMonths = 5;

const QDate kHourlyRulesChanged(2015, 1, 1);
// Before any month that holds pay.
const QDate kDayZero(1899, 12, 30);

struct Totals {
  double amount = 0;
  int days = 0;
  float hours = 0;
  std::vector<AverageMonth> months;  // Only when itemised.
};

// The months in which an employee was paid, newest first. The earlier history is read only when
// the recent months turn out to be too few.
class PaidMonths {
 public:
  PaidMonths(int employee, QDate month, int expected)
      : employee_(employee), month_(month), recent_from_(AddMonths(month, -expected)) {
    // The open month comes first whether or not it has been calculated.
    if (month == OpenMonth() && MonthRatesRow(month)) {
      rows_.push_back(Row::Of({{"MEN_S", month}}));
    }
    Read({recent_from_, month});
    // The first row stands for the month of the event, also when it has no pay lines of its own:
    // a month after the open one, or a closed month in which he was not paid.
    if (rows_.empty() || rows_.front().Date("MEN_S") != month) {
      rows_.insert(rows_.begin(), Row::Of({{"MEN_S", month}}));
    }
  }

  bool Has(size_t index) {
    if (index >= rows_.size() && !std::exchange(read_all_, true)) {
      Read({kDayZero, recent_from_.addDays(-1)});
    }
    return index < rows_.size();
  }

  const Row& operator[](size_t index) const { return rows_[index]; }

 private:
  // "+ 0" makes the server go from the months to the employee's lines, and by no other road; and
  // from the employee to his open lines, not through every line of the open month.
  void Read(const Period& months) {
    const Rows rows = Db().Select(R"(
        SELECT l.DATUMS AS MEN_S, SUM(IIF(c.V_VUDU = 'T', l.SUMMA, 0)) AS SUMMA,
               SUM(IIF(c.V_VUDU_DD = 'T', l.DD, 0)) AS DD,
               SUM(IIF(c.V_VUDU_DD = 'T', l.ST, 0)) AS ST,
               SUM(IIF(c.V_VUDU = 'T' AND c.SIFRS IN ('01', 'NS', 'SS', 'VS'), l.SUMMA, 0)) AS SUMMA_VUDU
        FROM A_PPM l JOIN N_SIFRS c ON c.ISN = l.ISSIFRS + 0
        WHERE l.ISKADRI = :employee AND l.DATUMS + 0 BETWEEN :oldest AND :newest
          AND l.DATUMS + 0 < :men_s
          AND c.PM = '+' AND EXISTS (SELECT 1 FROM A_ARCPRM WHERE MEN_S = :open_month)
        GROUP BY l.DATUMS
        UNION ALL
        SELECT m.MEN_S, SUM(IIF(c.V_VUDU = 'T', l.SUMMA, 0)),
               SUM(IIF(c.V_VUDU_DD = 'T', l.DD, 0)), SUM(IIF(c.V_VUDU_DD = 'T', l.ST, 0)),
               SUM(IIF(c.V_VUDU = 'T' AND c.SIFRS IN ('01', 'NS', 'SS', 'VS'), l.SUMMA, 0))
        FROM A_ARCPRM m
        JOIN A_ARC a ON a.ISARCPRM = m.ISN + 0 AND a.ISKADRI = :employee
        JOIN A_ARCPPM l ON l.ISARC = a.ISN + 0
        JOIN N_SIFRS c ON c.ISN = l.ISSIFRS + 0
        WHERE m.MEN_S BETWEEN :oldest AND :newest AND c.PM = '+'
        GROUP BY m.MEN_S
        ORDER BY 1 DESC)",
                                  {{"employee", employee_},
                                   {"oldest", months.from},
                                   {"newest", months.to},
                                   {"men_s", month_},
                                   {"open_month", OpenMonth()}});
    rows_.insert(rows_.end(), rows.begin(), rows.end());
  }

  int employee_;
  QDate month_;
  QDate recent_from_;
  Rows rows_;
  bool read_all_ = false;
};

class Average {
 public:
  Average(EmployeeWorkTime& employee, const AverageRequest& request)
      : employee_(employee),
        request_(request),
        month_(request.month.isValid() ? MonthStart(request.month) : OpenMonth()),
        kind_(employee.Schedule().average_kind) {}

  AverageEarnings Calculate() {
    if (!employee_.Card()) return {};
    const int given = GetArcPrmMenVa(month_);
    const int window = given > 0 ? given : kUsualMonths;
    PaidMonths months(employee_.Key(), month_,
                      window > kUsualMonths ? window + kExtraMonths : kUsualMonths);
    if (!months.Has(0)) return {};

    const QDate event_month = months[0].Date("MEN_S");
    const bool is_newcomer = !months.Has(kUsualMonths - 1);
    const Totals own = is_newcomer ? EventMonth(event_month, /*with_payments=*/true) : Totals{};
    const Totals scanned = Scan(months, window, own);
    if (scanned.amount != 0) return Divide(scanned, month_ < kHourlyRulesChanged);
    AverageEarnings average =
        Divide(is_newcomer ? own : EventMonth(event_month, /*with_payments=*/false), false);
    // The months looked at earned nothing that counts: they are shown after what stands in for
    // them, uncounted.
    for (auto month = scanned.months.begin() + std::ssize(own.months);
         month != scanned.months.end(); ++month) {
      average.months.push_back(*month);
      average.months.back().counted = false;
    }
    return average;
  }

  // The month as a printout shows it.
  AverageMonth Itemise(const Row& paid, std::optional<int> days_counted) {
    const QDate month = paid.Date("MEN_S");
    const double earnings = paid.Double("SUMMA");
    const double salary = paid.Double("SUMMA_VUDU");
    return {
        .month = month,
        .earnings = earnings,
        .salary = salary,
        .supplements = earnings - salary,
        .days = static_cast<int>(RoundTo(paid.Double("DD"), 0)),
        .hours = paid.Double("ST"),
        .calendar_days = CalendarDays(employee_.EmployedWithin(WholeMonth(month)), days_counted)};
  }

  // Counted once a month: the same as the days of an hourly or summed average since 2015.
  int CalendarDays(const Period& part, std::optional<int> known = {}) {
    if (known) return *known;
    if (part.IsEmpty()) return 0;
    return employee_.CountWorkedDaysNotAbsent(ReferenceDays(part.from), part);
  }

 private:
  bool IsPaidByHour() { return employee_.Card().Flag("TL"); }

  // With its third decimal.
  double Salary() {
    const Row& card = employee_.Card();
    const QString digit = card.Int("ZIME3") > 0 ? card.Text("ZIME3") : QString();
    return (FormatNumber(card.Double("VUDU"), 2, u'.') + digit).toDouble();
  }

  const DayString& ReferenceDays(QDate month) {
    return employee_.Calendar().GetDgrTabele(kReferenceSchedule, month);
  }

  // What he has earned in the month of the event before it began. An event outside the month (or
  // none) leaves all of his time in it before the event: the whole employed part counts.
  Totals EventMonth(QDate month, bool with_payments) {
    const QDate event = request_.event_date;
    Period worked = employee_.EmployedWithin(WholeMonth(month));
    if (WholeMonth(month).Contains(event)) {
      if (event.day() == 1) return {};
      worked.to = std::min(worked.to, event.addDays(-1));
    }
    if (worked.IsEmpty()) return {};

    const TimeSheet sheet = employee_.GetKadriTabele({.month = worked.from});
    const DayString& days = kind_ == AverageKind::SummedTime ? ReferenceDays(month) : sheet.days;
    Totals own{
        .days = CountWorkedDaysInPeriod(days, worked),
        .hours = static_cast<float>(TabeleHoursInRange(sheet, worked.from.day(), worked.to.day()))};

    if (IsPaidByHour()) {
      own.amount = Salary() * own.hours;
    } else {
      const int planned = CountWorkedDays(
          employee_.GetKadriTabele({.source = SheetSource::WholeMonthPlan, .month = worked.from})
              .days);
      if (planned > 0) own.amount = Salary() / planned * own.days;
    }
    const double salary = own.amount;
    if (with_payments) own.amount += PaymentsShare(WholeMonth(month), own);
    if (request_.itemised) {
      own.months.push_back({.month = month,
                            .earnings = own.amount,
                            .salary = salary,
                            .supplements = own.amount - salary,
                            .days = own.days,
                            .hours = own.hours,
                            .calendar_days = CalendarDays(worked),
                            .estimate = true});
    }
    return own;
  }

  // The part of the month's payment events that falls on the time worked before the event.
  double PaymentsShare(const Period& month, const Totals& own) {
    const QVariant sum = Db().SelectValue(
        "SELECT SUM(SUMMA) FROM A_IZM WHERE ISKADRI = :ISKADRI AND ISIM = :ISIM AND DATUMS = "
        ":DATUMS",
        {{"ISKADRI", employee_.Key()}, {"ISIM", EventKind::Payment}, {"DATUMS", month_}});
    const double payments = sum.toDouble();
    if (payments <= 0) return 0;

    const TimeSheet sheet = employee_.GetKadriTabele();
    const auto worked_in = [&](const Period& part) -> double {
      if (part.IsEmpty()) return 0;
      return IsPaidByHour() ? TabeleHoursInPeriod(sheet, part)
                            : CountWorkedDaysInPeriod(sheet.days, part);
    };
    const Period& absence = request_.absence;
    const double whole = absence.from.isValid() && absence.to.isValid()
                             ? worked_in(month.Within({month.from, absence.from.addDays(-1)})) +
                                   worked_in(month.Within({absence.to.addDays(1), month.to}))
                             : worked_in(WholeMonth(OpenMonth()));
    if (whole <= 0) return 0;
    return payments / whole * (IsPaidByHour() ? own.hours : own.days);
  }

  // With the reference days counted, when it takes them.
  std::pair<int, std::optional<int>> DaysOf(const Row& paid) {
    const bool by_reference = kind_ == AverageKind::Hourly || kind_ == AverageKind::SummedTime;
    if (!by_reference || month_ < kHourlyRulesChanged) {
      return {static_cast<int>(RoundTo(paid.Double("DD"), 0)), std::nullopt};
    }
    const int days = CalendarDays(employee_.EmployedWithin(WholeMonth(paid.Date("MEN_S"))));
    return {days, days};
  }

  // Adds up the months before that of the event. A window without earnings moves back month by
  // month until it meets some; the months it moved past stay listed, uncounted.
  Totals Scan(PaidMonths& months, int window, Totals totals) {
    int extra = 0;
    for (int taken = 1; months.Has(taken); ++taken) {
      const auto [days, reference_days] = DaysOf(months[taken]);
      totals.days += days;
      totals.hours += static_cast<float>(months[taken].Double("ST"));
      totals.amount += months[taken].Double("SUMMA");
      if (request_.itemised) totals.months.push_back(Itemise(months[taken], reference_days));
      if (taken != window + extra) continue;
      if (totals.amount == 0) {
        std::vector<AverageMonth> passed = std::move(totals.months);
        for (AverageMonth& month : passed) month.counted = false;
        totals = {.months = std::move(passed)};
        ++window;
      } else if (extra == 0 && window > kUsualMonths) {
        extra = kExtraMonths;
      } else {
        break;
      }
    }
    return totals;
  }

  AverageEarnings Divide(const Totals& totals, bool by_given_hours) {
    AverageEarnings average = DivideOnly(totals, by_given_hours);
    average.months = totals.months;
    return average;
  }

  AverageEarnings DivideOnly(const Totals& totals, bool by_given_hours) {
    if (kind_ != AverageKind::Hourly) {
      return {.daily = totals.days == 0 ? 0 : RoundTo(totals.amount / totals.days, 2)};
    }
    if (totals.hours <= 0) return {};
    const double minimum = GetArcPrmValue("MIN_LIKME", -MonthsBetween({month_, OpenMonth()}));
    const double rate = std::max(RoundTo(totals.amount / totals.hours, 2), minimum);
    double hours_a_day = request_.hours_per_day;
    if (!by_given_hours) {
      hours_a_day = totals.days == 0 ? 0 : RoundTo(double{totals.hours} / totals.days, 2);
    }
    return {.daily = RoundTo(hours_a_day * rate, 2), .hourly = static_cast<float>(rate)};
  }

  EmployeeWorkTime& employee_;
  const AverageRequest& request_;
  QDate month_;
  AverageKind kind_;
};

}  // namespace

AverageEarnings CalcAverageEarnings(EmployeeWorkTime& employee, const AverageRequest& request) {
  return Average(employee, request).Calculate();
}

AverageEarnings CalcAverageEarnings(int employee, const AverageRequest& request) {
  try {
    EmployeeWorkTime work_time(employee);
    return CalcAverageEarnings(work_time, request);
  } catch (const Error& error) {
    ShowError(error.Message(), error.Details());
  } catch (const std::exception& error) {
    ShowError("Kļūda iegūstot vidējo algu!", MessageOf(error));
  }
  return {};
}

}  // namespace meldrux
