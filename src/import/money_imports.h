#pragma once

#include <QString>

namespace meldrux {

// The pay code that every row of a payments import goes under.
struct ChosenPayCode {
  int key = 0;
  QString code;
  QString sign;  // "+" a payment, anything else a deduction.
  QString name;
};

// Amounts for employees, found by time-sheet number and personal code, as payments or
// deductions of the open month under one pay code.
void ImportPayments(const ChosenPayCode& code);

// Employees' bank accounts, by time-sheet number. An empty cell clears the account.
void ImportBankAccounts();

}  // namespace meldrux
