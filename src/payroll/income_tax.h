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

// Without the tax booklet, or by his own choice, an employee pays the higher rate on all his
// income.
bool PaysHigherRate(const TDarb& darb);
// The tax, before contributions and reliefs come off at the lower rate, of one who pays the higher
// rate on `pay`. Since the upper band's reform the pay of one without a tax card bears the lower
// rate up to the threshold, and the higher only above it; the higher rate chosen by the employee
// still takes all his pay. `already_in_band` is pay of the same month taxed before, ahead of it,
// which has used up that much of the lower band.
double HigherRateTax(const TDarb& darb, double pay, double already_in_band = 0);

void WithholdIncomeTax(TDarb& darb, int men, double tax);
void WithholdRentTax(TDarb& darb, int men, double tax);

// other_months_tax.cpp
void TaxEarlierMonths(TDarb& darb);
void TaxLaterMonths(TDarb& darb);

}  // namespace meldrux
