#pragma once

#include "events/event_row.h"

// Events that move money and no days. Each Complete is SaveEvent's first step for its kind.

namespace meldrux {

// `KODS2` of a payment.
enum class PaymentWay {
  Sum = 0,
  PercentOfSalary = 1,
  PercentOfTurnover = 2,
  Piecework = 3,
  ByWorkedDays = 4,
  FixedSum = 5,
};

// `KODS3` of a payment that is no piecework.
inline constexpr int kNoPieceworkItem = -1;

inline bool IsPercentage(PaymentWay way) {
  return way == PaymentWay::PercentOfSalary || way == PaymentWay::PercentOfTurnover;
}

// The names of a column's values, in the order in which they are offered.
const Params& PaymentWayNames();
const Params& EnforcementOrderNames();

// The caption of a value in such a list; empty when the list lacks it.
QString NameOfValue(const Params& names, int value);

void CompletePayment(EventRow& payment);
void CompleteDeduction(EventRow& deduction);
void CompleteEnforcementOrder(EventRow& order);
void CompleteRelief(EventRow& relief);

}  // namespace meldrux
