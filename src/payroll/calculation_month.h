#pragma once

#include "core/calculation_state.h"
#include "core/period.h"
#include "payroll/pay_code_book.h"
#include "platform/db/record.h"

namespace meldrux {

// From this month on the income tax has two bands, and the minimum comes from a relief event alone.
inline const QDate kTaxReform(2018, 1, 1);
// From this month on the higher rate is that of the upper band alone: an employee without a tax
// card, too, pays the lower rate on his pay up to the threshold.
inline const QDate kUpperBandReform(2025, 1, 1);

// What holds for every employee of a run: the open month, its rates and the program's switches.
struct CalculationMonth {
  // Throws when the month has no rates.
  CalculationMonth();

  Period Dates() const { return {men_s, men_b}; }
  bool IsSalaryRun() const { return apr_veids == CalculationKind::Salary; }
  bool ReachesHigherBand(double gross) const {
    return men_s >= kTaxReform && threshold > 0 && gross >= threshold;
  }
  double Rate(QAnyStringView column) const { return rates.Double(column); }

  const Row parameters;  // `N_PRM`.
  const QDate men_s;
  const QDate men_b;
  const int days;
  const CalculationKind apr_veids;
  const bool min_vudu_fix;    // Salaries are topped up to the minimum wage.
  const bool prop_min;        // Reliefs go with the days that are paid ahead.
  const bool apmaks_sv;       // Paid public holidays are days of the salary.
  const bool atval_aprekins;  // Vacation pay is booked to the employee's own unit.

  const Row rates;  // `A_ARCPRM`, in the single precision of GetArcPrmValue.
  const double min_vudu;
  const double ienak_limit;  // The year's ceiling of contributions.
  // Whether pay for later months bears contributions, and tax, when it is paid.
  const bool sn_parr;
  const bool in_parr;
  const int in_zimes;  // Decimals of the tax base.
  // The income tax: its rates as fractions, and where the higher band begins.
  const double lower_rate;
  const double higher_rate;
  const double threshold;
  const double next_month_atv_1apg;

  const PayCodeBook codes;
};

}  // namespace meldrux
