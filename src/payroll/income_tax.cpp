// The personal income tax of the calculated month.

#include "payroll/income_tax.h"

#include "core/months.h"
#include "payroll/calculation_steps.h"
#include "platform/db/database.h"

namespace meldrux {
namespace {

// How far back a month looks for pay that was booked, and taxed, ahead for it.
constexpr int kCarriedMonths = 5;

// What earlier months booked for this one.
struct CarriedIncome {
  double income = 0;  // Without rent.
  double expenses = 0;
  double tax = 0;  // Without the tax on rent.
  double rent = 0;
  double rent_tax = 0;
};

CarriedIncome SumCarriedIncome(const TDarb& darb, int months_back) {
  const TSummList lines = darb.closed.BookedFor(darb.month.men_s, months_back);
  return {.income = lines.Taxable(0) - lines.Rent(0),
          .expenses = lines.SumAttIzd(0),
          .tax = lines.SumByCode(pay_code::kIncomeTax) - lines.RentTax(0),
          .rent = lines.Rent(0),
          .rent_tax = lines.RentTax(0)};
}

// What the month's tax is worked out from.
struct TaxBase {
  double taxable = 0;  // Pay less expenses and reliefs, without rent.
  // Pay booked ahead that is settled now: it is part of `taxable`, and its tax counts as paid.
  CarriedIncome settled;
  // Pay booked ahead, settled now or not: it has used up that much of the lower band.
  double in_lower_band = 0;
};

double PayLessExpenses(const TDarb& darb) {
  return darb.lines.Taxable(0) - darb.lines.Rent(0) - darb.lines.SumAttIzd(0);
}

// A salary run has the month's reliefs, an interim run those of its own days.
double ReliefsOfRun(const TDarb& darb) {
  if (darb.month.IsSalaryRun()) return darb.AppliedReliefs();
  double sum = darb.neapl_min_stizm;
  for (const Relief* relief : darb.Reliefs()) sum += relief->stizm;
  return sum;
}

void RelieveInterimDays(TDarb& darb) {
  for (Relief* relief : darb.Reliefs()) {
    relief->stizm = RoundTo(relief->monthly / darb.month.days * darb.vudu_kal_dd, 2);
  }
  if (darb.month.prop_min && darb.relief_dependants.amount > 0) {
    darb.relief_dependants.stizm = darb.relief_dependants.amount;
  }
}

double GetArcAtvApgKopa(int iskadri, QDate month) {
  return Db()
      .SelectValue(R"(
          SELECT a.ATV_APG_KOPA FROM A_ARCPRM m JOIN A_ARC a ON a.ISARCPRM = m.ISN
          WHERE m.MEN_S = :men_s AND a.ISKADRI = :iskadri)",
                   {{"iskadri", iskadri}, {"men_s", month}})
      .toDouble();
}

// Days of this month that were paid ahead took their share of the reliefs with them.
void DropReliefsUsedAhead(TDarb& darb) {
  darb.applied_neapl_min = std::max(darb.applied_neapl_min - darb.cur_month_min_part, 0.0);
  if (darb.min_days_cur == 0) return;

  const QDate last_month = AddMonths(darb.month.men_s, -1);
  for (Relief* relief : darb.Reliefs()) {
    if (relief == &darb.relief_dependants &&
        GetArcAtvApgKopa(darb.iskadri, last_month) <= relief->monthly) {
      continue;
    }
    const int days =
        relief->prev_days >= 1 ? std::min(relief->prev_days, darb.min_days_cur) : darb.min_days_cur;
    relief->amount = std::max(relief->amount - relief->monthly / darb.month.days * days, 0.0);
  }
}

// Where reliefs are split by days, pay ahead was taxed for good when it was paid.
TaxBase BaseWithReliefsByDays(TDarb& darb) {
  if (darb.month.IsSalaryRun()) DropReliefsUsedAhead(darb);
  return {.taxable = PayLessExpenses(darb) - ReliefsOfRun(darb),
          .in_lower_band = SumCarriedIncome(darb, 1).income};
}

bool SettledByInterimRun(const TDarb& darb) {
  return darb.month.IsSalaryRun() && darb.neapl_min_stizm > 0;
}

// Otherwise it was taxed without reliefs, and is now settled together with its month.
TaxBase BaseWithPayAhead(const TDarb& darb) {
  const CarriedIncome carried = SumCarriedIncome(darb, kCarriedMonths);
  const CarriedIncome settled = SettledByInterimRun(darb) ? CarriedIncome{} : carried;
  return {.taxable = PayLessExpenses(darb) + settled.income - settled.expenses - ReliefsOfRun(darb),
          .settled = settled,
          .in_lower_band = carried.income};
}

// An author's expenses are a fixed part of the fee.
double LessAuthorsExpenses(TDarb& darb, double taxable) {
  if (darb.royalty_agreement) darb.relief_extra = darb.aut_izd_norma * taxable / 100;
  return taxable - darb.relief_extra;
}

double TaxOfMonth(TDarb& darb, const TaxBase& base) {
  const CalculationMonth& month = darb.month;
  const double gross = darb.lines.Taxable(0);
  const double exact = RoundTo(base.taxable, 6);
  if (exact == 0 || (exact < 0 && gross >= 0)) {
    // The reliefs cover everything, so what was withheld ahead goes back.
    const bool whole_month = month.IsSalaryRun() && darb.vudu_kal_dd == 0;
    return whole_month && gross >= 0 ? -base.settled.tax : 0;
  }

  const double taxable = LessAuthorsExpenses(darb, RoundTo(base.taxable, month.in_zimes));
  if (PaysHigherRate(darb)) {
    const double pay = gross - darb.lines.Rent(0);
    const double relieved = darb.ContributionOn(darb.lines.Insured(0)) + darb.AppliedReliefs();
    if (!PaysHigherRateOnAllPay(darb)) return TaxByBands(month, pay, relieved, base.in_lower_band);
    const double tax = RoundTo(month.higher_rate * pay, 2) - month.lower_rate * relieved;
    return month.prop_min ? tax : RoundTo(tax, 2);
  }
  const double with_ahead = gross + base.in_lower_band;
  if (month.ReachesHigherBand(with_ahead)) {
    return ProgressiveTax(month, with_ahead, with_ahead - taxable, base.settled.tax);
  }
  return RoundTo(RoundTo(month.lower_rate * taxable, 2) - base.settled.tax, 2);
}

// Pay for later months is taxed when it is paid.
void TaxAtPayment(TDarb& darb) {
  const CalculationMonth& month = darb.month;
  if (!month.IsSalaryRun()) RelieveInterimDays(darb);
  const TaxBase base = month.prop_min ? BaseWithReliefsByDays(darb) : BaseWithPayAhead(darb);
  WithholdIncomeTax(darb, 0, TaxOfMonth(darb, base));

  if (const double rent = darb.lines.Rent(0) + base.settled.rent; rent > 0) {
    const double tax = month.lower_rate * RoundTo(rent, month.in_zimes);
    WithholdRentTax(darb, 0, RoundTo(tax - base.settled.rent_tax, 2));
  }
  TaxLaterMonths(darb);
}

double TaxWithPayCarriedHere(TDarb& darb, const TSummList& carried) {
  const CalculationMonth& month = darb.month;
  const double carried_pay = carried.Taxable(0) - carried.Rent(0);
  const double base = PayLessExpenses(darb) + carried_pay - darb.AppliedReliefs();
  if (RoundTo(base, 6) <= 0) return 0;

  const double taxable = LessAuthorsExpenses(darb, base);
  const double gross = darb.lines.Taxable(0);
  if (PaysHigherRate(darb)) {
    const double pay = RoundTo(gross - darb.lines.Rent(0) + carried_pay, month.in_zimes);
    const double carried_insured =
        carried.Sum(0, [](const TSumma& line) { return line.code->ien_nod && line.code->soc_nod; });
    const double relieved = darb.ContributionOn(darb.lines.Insured(0) + carried_insured);
    if (!PaysHigherRateOnAllPay(darb)) return TaxByBands(month, pay, relieved);
    return RoundTo(month.higher_rate * pay, 2) - month.lower_rate * relieved;
  }
  return month.ReachesHigherBand(gross) ? ProgressiveTax(month, gross, gross - taxable)
                                        : LowerRateTax(month, taxable, month.in_zimes);
}

// Pay for later months is taxed by those months, as this one taxes what was paid for it.
void TaxInOwnMonth(TDarb& darb) {
  if (!darb.month.IsSalaryRun()) {
    for (Relief* relief : darb.Reliefs()) relief->stizm = relief->amount;
  }
  const TSummList carried = darb.closed.BookedFor(darb.month.men_s, kLastMonthAhead);
  WithholdIncomeTax(darb, 0, TaxWithPayCarriedHere(darb, carried));
  if (const double rent = darb.lines.Rent(0) + carried.Rent(0); rent > 0) {
    WithholdRentTax(darb, 0, LowerRateTax(darb.month, rent, darb.month.in_zimes));
  }
}

// The card shows no more relief than the pay could absorb.
void CapReliefs(TDarb& darb) {
  double left = darb.lines.Taxable(kAnyMonth) - darb.sn_total;
  if (left <= 0) return;
  const auto absorb = [&left](double& amount) {
    amount = std::min(amount, left);
    left -= amount;
  };
  absorb(darb.applied_neapl_min);
  for (Relief* relief : darb.Reliefs()) absorb(relief->amount);
}

}  // namespace

// Reliefs and contributions come off the lower band, even when that makes it negative.
double ProgressiveTax(const CalculationMonth& month, double gross, double deductions,
                      double already_withheld) {
  const double lower = RoundTo(month.lower_rate * (month.threshold - deductions), 2);
  return RoundTo(lower - already_withheld, 2) +
         RoundTo(month.higher_rate * (gross - month.threshold), 2);
}

double LowerRateTax(const CalculationMonth& month, double base, int decimals) {
  return RoundTo(month.lower_rate * RoundTo(base, decimals), 2);
}

bool PaysHigherRate(const TDarb& darb) {
  return darb.month.men_s >= kTaxReform &&
         (!darb.has_tax_card || darb.events.IsTaxRate23Applied(darb.month.men_s));
}

bool PaysHigherRateOnAllPay(const TDarb& darb) {
  const CalculationMonth& month = darb.month;
  return month.men_s < kUpperBandReform || month.threshold <= 0 ||
         darb.events.IsTaxRate23Applied(month.men_s);
}

double TaxByBands(const CalculationMonth& month, double pay, double relieved,
                  double already_in_band) {
  const double gross = already_in_band + pay;
  if (month.ReachesHigherBand(gross)) {
    return ProgressiveTax(month, gross, already_in_band + relieved);
  }
  return RoundTo(month.lower_rate * (pay - relieved), 2);
}

void WithholdIncomeTax(TDarb& darb, int men, double tax) {
  WithholdOverUnits(darb, pay_code::kIncomeTax, {.summa = RoundTo(tax, 6), .men = men});
}

void WithholdRentTax(TDarb& darb, int men, double tax) {
  WithholdOverUnits(
      darb, pay_code::kIncomeTax,
      {.summa = RoundTo(tax, 2), .men = men, .subcode = kRentTaxSubcode, .sum_for_vudu = false});
}

void CalcIncomeTax(TDarb& darb) {
  TaxEarlierMonths(darb);
  if (darb.month.in_parr) {
    TaxAtPayment(darb);
  } else {
    TaxInOwnMonth(darb);
  }
  CapReliefs(darb);
}

}  // namespace meldrux
