// Payments and fixed deductions, and the way of every other event to its own step.

#include "events/money_events.h"
#include "payroll/calculation_steps.h"
#include "payroll/day_counts.h"
#include "platform/db/database.h"

namespace meldrux {
namespace {

// `N_GABDAR.PROC_VUDU`: what an item's price is.
enum class PiecePrice { Gross = 0, PercentOfHour = 1, Net = 2 };

double Turnover(int unit) {
  return Db()
      .SelectValue("SELECT APGROZIJUMS FROM N_STRV WHERE ISN = :isn", {{"isn", unit}})
      .toDouble();
}

double HourOfSalary(const TDarb& darb) {
  const double vudu = darb.employee.Double("VUDU");
  if (darb.planned_hours == 0) return 0;
  return darb.tl ? vudu : vudu / darb.planned_hours;
}

double PriceOfPieces(TDarb& darb, const Row& item, double pieces) {
  const int per = item.Int("SKAITS") == 0 ? 1 : item.Int("SKAITS");
  const double price = pieces / per * item.Double("CENA");
  switch (item.As<PiecePrice>("PROC_VUDU")) {
    case PiecePrice::Net:
      return GrossFromNet(darb, price);
    case PiecePrice::PercentOfHour:
      return price / 100 * HourOfSalary(darb);
    default:
      return price;
  }
}

void PricePiecework(TDarb& darb, const Row& event, TSumma& line) {
  const Row item =
      Db().SelectOne("SELECT * FROM N_GABDAR WHERE ISN = :isn", {{"isn", event.Int("KODS3")}});
  if (!item) {
    darb.Notify(
        QString("gabaldarba maksājums (skaits %1) nav aprēķināts, jo šāda gabaldarba vairs nav.")
            .arg(event.Text("SUMMA1")));
    line.summa = 0;
    return;
  }
  line.isgabdar = item.Int("ISN");
  line.skaits = event.Double("SUMMA1");
  line.summa = PriceOfPieces(darb, item, line.skaits);
  if (event.Flag("YESNO")) line.st = RoundTo(line.skaits, 0);
  if (!event.IsNull("SUMMA2")) line.dd = RoundTo(event.Double("SUMMA2"), 0);
}

// A run that pays no working time pays the whole amount.
double ByDaysWorked(const TDarb& darb, double amount) {
  if (darb.planned_days == 0) return darb.worked_days == 0 ? amount : 0;
  return RoundTo(amount / darb.planned_days * darb.worked_days, 2);
}

TSumma PricePayment(TDarb& darb, const Row& event, const PayCodeTerms& code) {
  TSumma line{.summa = event.Double("SUMMA"),
              .dd = event.Double("KODS5"),
              .st = event.Double("SUMMA5"),
              .men = event.Int("KODS1"),
              .isstrv = event.Int("SUMMA3") >= 1 ? event.Int("SUMMA3") : darb.isstrv,
              .isizm = event.Int("ISN")};
  switch (event.As<PaymentWay>("KODS2")) {
    case PaymentWay::PercentOfSalary:
      line.summa = darb.lines.SumByFlag(&PayCodeTerms::proc) * (line.summa / 100);
      break;
    case PaymentWay::PercentOfTurnover:
      line.summa = line.summa / 100 * Turnover(darb.isstrv);
      break;
    case PaymentWay::Piecework:
      PricePiecework(darb, event, line);
      break;
    case PaymentWay::ByWorkedDays:
      line.summa = ByDaysWorked(darb, line.summa);
      break;
    case PaymentWay::FixedSum:
      line.summa = code.fix_sum;
      break;
    case PaymentWay::Sum:
      break;
  }
  return line;
}

// A salary line carries days and hours into the average, so it stays when its share is 0.
void BookPayment(TDarb& darb, const PayCodeTerms& code, const TSumma& line) {
  for (const TSumma& share : SpreadOverSegments(darb, line)) {
    if (share.summa != 0 || code.sifrs == pay_code::kSalary) darb.lines.Add(code, share);
  }
}

// What passes the year's limit goes to the related code, which bears taxes.
void BookNonTaxableIncome(TDarb& darb, const PayCodeTerms& code, TSumma line) {
  line.isgabdar = 0;
  line.skaits = 0;
  const double neapl_ien_year =
      darb.closed.OfYear(darb.month.men_s.year()).SumByFlag(&PayCodeTerms::neapl_ien);
  const double above_limit =
      neapl_ien_year + darb.neapl_ien_month + line.summa - darb.month.Rate("NEAPL_IEN");
  const PayCodeTerms* related = darb.month.codes.RelatedTo(code);
  if (above_limit <= 0 || !related) {
    darb.neapl_ien_month += line.summa;
    return BookPayment(darb, code, line);
  }

  TSumma taxable = line;
  taxable.summa = std::min(RoundTo(above_limit, 2), line.summa);
  line.summa -= taxable.summa;
  darb.neapl_ien_month += line.summa;
  if (RoundTo(line.summa, 2) > 0) {
    BookPayment(darb, code, line);
    taxable.dd = taxable.st = 0;
  }
  BookPayment(darb, *related, taxable);
}

void AccruePayment(TDarb& darb, const Row& event) {
  const PayCodeTerms* code = darb.month.codes.Find(event.Int("KODS"));
  if (!code || event.Flag("IGNORE")) return;

  TSumma line = PricePayment(darb, event, *code);
  if (darb.turns_15) darb.earned_since_15 += line.summa;
  if (event.Flag("YESNO1")) {
    BookNonTaxableIncome(darb, *code, line);
  } else if (line.summa != 0) {
    line.summa = RoundTo(line.summa, 2);
    BookPayment(darb, *code, line);
  }
}

// Percentages wait for the taxes.
void AccrueFixedDeduction(TDarb& darb, const Row& event) {
  const PayCodeTerms* code = darb.month.codes.Find(event.Int("KODS"));
  if (!code || event.Flag("YESNO")) return;
  const bool is_early_payout = code->sifrs == pay_code::kAdvance ||
                               code->sifrs == pay_code::kSecondAdvance ||
                               code->sifrs == pay_code::kPaidOut;
  if (is_early_payout && event.Flag("IGNORE")) return;

  darb.Add(code->sifrs, {.summa = RoundTo(event.Double("SUMMA"), 2),
                         .plus = !code->is_deduction,
                         .men = event.Int("KODS1"),
                         .isstrv = darb.isstrv,
                         .isizm = event.Int("ISN")});
}

}  // namespace

void CalcEventAccruals(TDarb& darb, const Row& event) {
  switch (event.As<EventKind>("ISIM")) {
    case EventKind::Payment:
      return AccruePayment(darb, event);
    case EventKind::Vacation:
    case EventKind::BusinessTrip:
    case EventKind::JustifiedAbsence:
      return PayVacationEvent(darb, event);
    case EventKind::SickLeave:
      return PaySickLeaveSheet(darb, event);
    case EventKind::Deduction:
      return AccrueFixedDeduction(darb, event);
    case EventKind::Relief:
      return CalcReliefEvent(darb, event);
    case EventKind::TimeSheet:
      darb.unjustified_absence_days = CountUnjustifiedAbsences(TimeSheet::Of(event).days);
      return darb.ExcludeUnpaidDays(darb.unjustified_absence_days);
    default:
      return;
  }
}

}  // namespace meldrux
