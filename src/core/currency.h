#pragma once

#include <QDate>

namespace meldrux {

// What a month's amounts are kept in: `A_ARCPRM.PAMAT_VAL`.
enum class Currency { Lats = 0, Euro = 1 };

// The rate at which the euro replaced the lats.
inline constexpr double kLatsPerEuro = 0.702804;

inline Currency CurrencyOf(int pamat_val) {
  return pamat_val == 1 ? Currency::Euro : Currency::Lats;
}

// A month without a row of rates counts as kept in the open month's currency.
Currency MonthCurrency(QDate month);

// Not rounded: convert a sum, then round it once.
inline double ConvertCurrency(double amount, Currency from, Currency to) {
  if (from == to) return amount;
  return to == Currency::Euro ? amount / kLatsPerEuro : amount * kLatsPerEuro;
}

}  // namespace meldrux
