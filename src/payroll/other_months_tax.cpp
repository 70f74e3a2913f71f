// The income tax on corrections of earlier months, and on pay for later ones.

#include "core/months.h"
#include "payroll/contribution_rates.h"
#include "payroll/income_tax.h"
#include "platform/db/database.h"

namespace meldrux {
namespace {

// An earlier month as it was taxed.
struct TaxedMonth {
  double old_in = 0;
  double old_sn = 0;       // Expenses deducted before tax.
  double apl_in = 0;       // Taxable income.
  double neapl_summa = 0;  // The minimum and the reliefs.
  double sn_dar = 0;
  double ien_nod = 0;  // The tax rate, percent.
  int in_zimes = 0;
};

double ReliefsUsed(const Record& figures) {
  double sum = 0;
  for (const char* column :
       {"ATV_APG_KOPA", "ATV_REP_KOPA", "ATV_NAC_KOPA", "ATV_INV_KOPA", "NEAPL_MIN_KOPA"}) {
    sum += figures.Double(column);
  }
  return sum;
}

// The employee's closed month together with its rates; no row when there is none.
Row ArchivedMonth(int iskadri, QDate month) {
  return Db().SelectOne(R"(
      SELECT m.*, a.INVALIDS, a.PENSIONARS, a.PENSIONARS_IZD, a.ATV_APG_KOPA, a.ATV_REP_KOPA,
             a.ATV_NAC_KOPA, a.ATV_INV_KOPA, a.NEAPL_MIN_KOPA
      FROM A_ARCPRM m JOIN A_ARC a ON a.ISARCPRM = m.ISN
      WHERE m.MEN_S = :men_s AND a.ISKADRI = :iskadri)",
                        {{"iskadri", iskadri}, {"men_s", month}});
}

// What the archive lacks is looked for among the months that were left without closing.
TaxedMonth ReadTaxedMonth(const TDarb& darb, QDate month, const TSummList& closed,
                          const Row& archived) {
  const TSummList unclosed = UnclosedLines(darb.month.codes, darb.iskadri, month);
  const bool withheld_in_archive =
      closed.SumByCode(pay_code::kIncomeTax, 0) > 0 || closed.SumAttIzd(0) > 0;
  const TSummList& withheld = withheld_in_archive ? closed : unclosed;

  const bool earned_in_archive = closed.Taxable(0) > 0 || ReliefsUsed(archived) > 0;
  const Row figures =
      earned_in_archive
          ? archived
          : Db().SelectOne("SELECT * FROM A_PPM_KARTE WHERE ISKADRI = :iskadri AND DATUMS = :men_s",
                           {{"iskadri", darb.iskadri}, {"men_s", month}});
  const Row& rates = earned_in_archive ? archived : darb.month.rates;
  const InsuredAs category = InsuranceCategory(earned_in_archive ? archived : darb.employee);

  return {.old_in = withheld.SumByCode(pay_code::kIncomeTax, 0),
          .old_sn = withheld.SumAttIzd(0),
          .apl_in = (earned_in_archive ? closed : unclosed).Taxable(0),
          .neapl_summa = ReliefsUsed(figures),
          .sn_dar = darb.nav_sn ? 0 : RatesFor(category, rates).employee,
          .ien_nod = rates.Double("IEN_NOD"),
          .in_zimes = rates.Int("IN_ZIMES")};
}

// The tax that the month would have borne with the correction, which is taxed at today's lower
// rate.
double RecalcEarlierMonthTax(const TDarb& darb, int men, const TaxedMonth& old) {
  const CalculationMonth& month = darb.month;
  const double change =
      darb.lines.Taxable(men) - darb.lines.Rent(men) - darb.lines.Insured(men) * old.sn_dar / 100;
  const double old_base = old.apl_in - old.neapl_summa - old.old_sn;

  if (AddMonths(month.men_s, men) >= kTaxReform) {
    // The old tax may be of two bands, so it stands. Reliefs that went unused are used now, and
    // no more is given back than was withheld.
    const double more = LowerRateTax(month, change + std::min(old_base, 0.0), old.in_zimes);
    return std::max(old.old_in + more, std::min(old.old_in, 0.0));
  }
  if (old_base <= 0 && change <= 0) return 0;
  return LowerRateTax(month, change, old.in_zimes) +
         RoundTo(old.ien_nod * RoundTo(old_base, old.in_zimes) / 100, 2);
}

double RecalcEarlierMonthRentTax(const TDarb& darb, double rent_in_all, int in_zimes) {
  return rent_in_all > 0 ? LowerRateTax(darb.month, rent_in_all, in_zimes) : 0;
}

// The days paid ahead bring their share of next month's reliefs, as far as `taxable` goes. Those
// shares are carded with this month's.
double LessNextMonthReliefs(TDarb& darb, double taxable) {
  const CalculationMonth& month = darb.month;
  const int days = AddMonths(month.men_s, 1).daysInMonth();
  taxable -= darb.next_month_min_part;
  (month.IsSalaryRun() ? darb.applied_neapl_min : darb.neapl_min_stizm) += darb.next_month_min_part;

  for (Relief* relief : darb.Reliefs()) {
    const double monthly = relief == &darb.relief_dependants
                               ? month.next_month_atv_1apg * darb.dependants
                               : relief->monthly;
    const double share = monthly / days * std::min(relief->next_days, darb.min_days_next);
    const double taken = std::min(share, std::max(taxable, 0.0));
    taxable -= taken;
    (month.IsSalaryRun() ? relief->amount : relief->stizm) += taken;
  }
  return taxable;
}

double TaxOfLaterMonth(TDarb& darb, int men, double pay) {
  const CalculationMonth& month = darb.month;
  const bool relieved = month.prop_min && men == 1;
  const double contribution = darb.ContributionOn(darb.lines.Insured(men));
  const double taxable =
      relieved ? LessNextMonthReliefs(darb, pay - contribution) : pay - contribution;
  if (RoundTo(taxable, 6) <= 0) return 0;

  if (PaysHigherRate(darb)) {
    const double base = RoundTo(pay, month.in_zimes);
    const double free = contribution + (relieved ? darb.next_month_min_part : 0);
    if (!PaysHigherRateOnAllPay(darb)) return TaxByBands(month, base, free);
    return RoundTo(month.higher_rate * base - month.lower_rate * free, 2);
  }
  return month.ReachesHigherBand(pay) ? ProgressiveTax(month, pay, pay - taxable)
                                      : LowerRateTax(month, taxable, month.in_zimes);
}

bool HasPayFor(const TDarb& darb, int men) {
  return darb.lines.Taxable(men) != darb.lines.Rent(men) || darb.lines.Insured(men) != 0;
}

}  // namespace

void TaxEarlierMonths(TDarb& darb) {
  for (const int men : darb.lines.EarlierMonths()) {
    const QDate month = AddMonths(darb.month.men_s, men);
    const TSummList closed = ClosedLines(darb.month.codes, darb.iskadri, month, month).Of(month);
    const Row archived = ArchivedMonth(darb.iskadri, month);

    if (HasPayFor(darb, men)) {
      const TaxedMonth old = ReadTaxedMonth(darb, month, closed, archived);
      WithholdIncomeTax(darb, men, RecalcEarlierMonthTax(darb, men, old) - old.old_in);
    }
    if (const double rent = darb.lines.Rent(men); rent > 0) {
      const double tax =
          RecalcEarlierMonthRentTax(darb, closed.Rent(0) + rent, archived.Int("IN_ZIMES"));
      WithholdRentTax(darb, men, tax - closed.RentTax(0));
    }
  }
}

void TaxLaterMonths(TDarb& darb) {
  for (int men = 1; men <= kLastMonthAhead; ++men) {
    const double rent = darb.lines.Rent(men);
    if (HasPayFor(darb, men)) {
      WithholdIncomeTax(darb, men, TaxOfLaterMonth(darb, men, darb.lines.Taxable(men) - rent));
    }
    if (rent > 0) WithholdRentTax(darb, men, LowerRateTax(darb.month, rent, darb.month.in_zimes));
  }
}

}  // namespace meldrux
