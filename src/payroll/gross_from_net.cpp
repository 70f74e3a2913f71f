// The gross pay that leaves a promised net amount: an estimate at a fixed tax rate.

#include "payroll/calculation_steps.h"
#include "payroll/contribution_rates.h"

namespace meldrux {
namespace {

constexpr double kEstimatedTaxRate = 0.25;
constexpr int kMostIterations = 10000;

double ReliefsOnCard(const TDarb& darb) {
  double sum = 0;
  for (const char* relief : {"ATV_APG", "ATV_INV", "ATV_REP", "ATV_NAC"}) {
    sum += darb.employee.Double(relief);
  }
  const bool has_minimum = darb.ir_neapl_min && darb.has_tax_card;
  return has_minimum ? sum + darb.month.parameters.Double("NEAPL_MIN") : sum;
}

}  // namespace

double GrossFromNet(TDarb& darb, double net) {
  const double sn_dar = RatesFor(InsuranceCategory(darb.employee), darb.month.parameters).employee;
  const double reliefs = ReliefsOnCard(darb);

  double gross = net * (1 + kEstimatedTaxRate);
  double tried = 0;
  for (int i = 0; i < kMostIterations; ++i) {
    tried = RoundTo(gross, 2);
    const double contribution = RoundTo(tried * sn_dar * 0.01, 2);
    const double tax = RoundTo(RoundTo(tried - reliefs - contribution, 0) * kEstimatedTaxRate, 2);
    gross += net - RoundTo(tried - contribution - std::max(tax, 0.0), 2);
    if (RoundTo(gross, 2) == tried) return tried;
  }
  darb.Notify("Kļūda, nosakot bruto apmaksu!");
  return tried;
}

}  // namespace meldrux
