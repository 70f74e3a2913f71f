#include "payroll/calculation_month.h"

#include "core/data_module.h"
#include "core/month_rates.h"

namespace meldrux {
namespace {

// For a month that leaves them empty.
constexpr double kNoCeiling = 999999;
constexpr double kUsualLowerRate = 0.25;
constexpr double kUsualHigherRate = 0.23;

double PositiveOr(double value, double fallback) { return value > 0 ? value : fallback; }

Row SinglePrecisionRates(QDate month) {
  Row rates = MonthRatesRow(month);
  if (!rates) throw Error("Mēnesim nav ievadīti procenti un summas: " + MonthCaption(month) + ".");
  for (int i = 0; i < rates.Layout().Count(); ++i) {
    if (rates.Layout()[i].type == ColumnType::Number) {
      rates.SetAt(i, double{rates.Values()[i].toFloat()});
    }
  }
  return rates;
}

}  // namespace

CalculationMonth::CalculationMonth()
    : parameters(DataUnitXE().Parameters().CurrentRow()),
      men_s(parameters.Date("MEN_S")),
      men_b(parameters.Date("MEN_B")),
      days(men_s.daysInMonth()),
      apr_veids(parameters.As<CalculationKind>("APR_VEIDS")),
      min_vudu_fix(parameters.Flag("MIN_VUDU_FIX")),
      prop_min(parameters.Flag("PROP_MIN")),
      apmaks_sv(parameters.Int("APMAKS_SV") == 1),
      atval_aprekins(parameters.Int("ATVAL_APREKINS") == 1),
      rates(SinglePrecisionRates(men_s)),
      min_vudu(Rate("MIN_VUDU")),
      ienak_limit(PositiveOr(Rate("IENAK_LIMIT"), kNoCeiling)),
      sn_parr(rates.Int("SN_PARR") == 1),
      in_parr(rates.Int("IN_PARR") == 1),
      in_zimes(rates.Int("IN_ZIMES")),
      lower_rate(PositiveOr(Rate("IEN_NOD") / 100, kUsualLowerRate)),
      higher_rate(PositiveOr(Rate("IEN_NOD_2") / 100, kUsualHigherRate)),
      threshold(Rate("IEN_NOD_LIMIT1")),
      next_month_atv_1apg(GetArcPrmValue("ATV_1APG", 1)) {}

}  // namespace meldrux
