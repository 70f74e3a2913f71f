#pragma once

#include "platform/db/data_set.h"

// The two halves of `N_SIFRS` that the accountant keeps. The employer's own costs are in neither.

namespace meldrux {

// `N_SIFRS.PM`.
inline constexpr char kPaymentMark[] = "+";
inline constexpr char kDeductionMark[] = "-";
inline constexpr char kNeutralMark[] = "?";

QString PayCodeNote(const Record& code);

// The kind and the sign of a new code, the sign that its flags ask for, and the text by which
// other codes name it as their replacement.
void InstallPaymentKindRules(DataSet& codes);
void InstallDeductionKindRules(DataSet& codes);

}  // namespace meldrux
