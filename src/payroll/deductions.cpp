// What is withheld once the taxes are known: percentages, maintenance and other enforcement orders,
// and the taxes on life insurance above its limits.

#include "payroll/calculation_steps.h"

namespace meldrux {
namespace {

// `KODS` of an order; any other is maintenance for children.
constexpr int kOtherEnforcementOrder = 1;
// Of the minimum wage, protected for each dependent child.
constexpr double kPercentPerChild = 15;

double NetAfterTaxes(const TSummList& lines) {
  return lines.SumByFlag(&PayCodeTerms::alim) - lines.SumByCode(pay_code::kContribution) -
         lines.SumByCode(pay_code::kIncomeTax);
}

TSumma WithheldFor(const TDarb& darb, const Row& event, double amount, int men) {
  return {.summa = RoundTo(amount, 2),
          .plus = false,
          .men = men,
          .isstrv = darb.isstrv,
          .isizm = event.Int("ISN")};
}

double YearLifeInsuranceBase(const TDarb& darb) {
  return darb.closed.OfYear(darb.month.men_s.year()).SumByFlag(&PayCodeTerms::dz_apdr_bez);
}

// The part of a premium that passes a yearly limit bears taxes, and the employer makes them good.
void CalcLifeInsuranceExcess(TDarb& darb, const Row& event) {
  const double premium = event.Double("SUMMA");
  const auto above = [&](const char* limit) -> std::optional<double> {
    const double excess = YearLifeInsuranceBase(darb) + premium - darb.month.Rate(limit);
    return excess > 0 ? std::optional(std::min(excess, premium)) : std::nullopt;
  };
  const int men = event.Int("KODS1");

  const double contribution = darb.ContributionOn(above("APDR_SN").value_or(0));
  darb.Add(pay_code::kContribution, WithheldFor(darb, event, contribution, men));

  const std::optional<double> taxable = above("APDR_IN");
  const TSumma tax = WithheldFor(
      darb, event, taxable ? darb.month.lower_rate * (*taxable - contribution) : 0, men);
  darb.Add(pay_code::kIncomeTax, tax);

  TSumma made_good = WithheldFor(darb, event, contribution + tax.summa, men);
  made_good.plus = true;
  darb.Add(pay_code::kInsuranceTaxes, made_good);
}

void Deduct(TDarb& darb, const Row& event) {
  const PayCodeTerms* code = darb.month.codes.Find(event.Int("KODS"));
  if (!code) return;
  if (code->dz_apdr_bez) return CalcLifeInsuranceExcess(darb, event);
  if (code->dz_apdr_ar || !event.Flag("YESNO")) return;

  const bool after_taxes = code->pr_pec_nod || code->sifrs == pay_code::kEnforcement;
  const double base =
      after_taxes ? NetAfterTaxes(darb.lines) : darb.lines.SumByFlag(&PayCodeTerms::proc);
  darb.Add(code->sifrs,
           WithheldFor(darb, event, event.Double("SUMMA") / 100 * base, event.Int("KODS1")));
}

// What no order may touch: the minimum wage, or half of it against maintenance, and more for each
// child.
double ProtectedPay(const TDarb& darb, const Row& order) {
  const double min_vudu = darb.month.min_vudu;
  const double own = order.Int("KODS") == kOtherEnforcementOrder ? min_vudu : min_vudu / 2;
  return own + darb.events.CountDependants(darb.month.men_s) * min_vudu / 100 * kPercentPerChild;
}

// Orders are served in turn, each from what those before it have left.
void ServeOrder(TDarb& darb, const Row& order) {
  const double net = NetAfterTaxes(darb.lines);
  const double available =
      std::max(net - ProtectedPay(darb, order) - darb.lines.SumByCode(pay_code::kEnforcement), 0.0);
  const double claim = order.Flag("YESNO") ? static_cast<float>(order.Double("SUMMA")) / 100.0 *
                                                 static_cast<float>(net)
                                           : order.Double("SUMMA");
  // A month that ends below 0 owes the claimant nothing, and takes nothing back from him.
  darb.Add(pay_code::kEnforcement, WithheldFor(darb, order, std::clamp(claim, 0.0, available), 0));
}

}  // namespace

void CalcDeductions(TDarb& darb, const Row& event) {
  const auto kind = event.As<EventKind>("ISIM");
  if (kind == EventKind::Deduction) Deduct(darb, event);
  if (kind == EventKind::Maintenance) ServeOrder(darb, event);
}

}  // namespace meldrux
