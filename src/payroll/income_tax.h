#pragma once

#include "payroll/calculation.h"

// What the income tax of the calculated month shares with that of earlier and later months.

namespace meldrux {

// The tax on `gross` less `deductions` by the two bands, for a `gross` that reaches the threshold.
// `already_withheld` is a tax on part of that income.
double ProgressiveTax(const CalculationMonth& month, double gross, double deductions,
                      double already_withheld = 0);
// The lower rate on a base, which is first rounded to so many decimals.
double LowerRateTax(const CalculationMonth& month, double base, int decimals);

// Without the tax booklet, or by his own choice, an employee pays the higher rate.
bool PaysHigherRate(const TDarb& darb);
// Whether the higher rate takes all his pay. Since the upper band's reform the higher rate is that
// of the upper band alone, and one without a tax card is taxed by the two bands; the higher rate
// that an employee chooses himself still takes all his pay, as it took that of everyone before.
bool PaysHigherRateOnAllPay(const TDarb& darb);
// The tax by the two bands of one without a tax card on `pay`, of which `relieved`, his
// contributions and reliefs, come off the lower band as they do for one with a card: each band's
// tax is rounded by itself. `already_in_band` is pay of the same month taxed before, ahead of it,
// which has used up that much of the lower band.
double TaxByBands(const CalculationMonth& month, double pay, double relieved,
                  double already_in_band = 0);

void WithholdIncomeTax(TDarb& darb, int men, double tax);
void WithholdRentTax(TDarb& darb, int men, double tax);

// other_months_tax.cpp
void TaxEarlierMonths(TDarb& darb);
void TaxLaterMonths(TDarb& darb);

}  // namespace meldrux
