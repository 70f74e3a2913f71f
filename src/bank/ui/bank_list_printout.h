#pragma once

#include "bank/payees.h"
#include "platform/printing/printout.h"

namespace meldrux {

// The list of transfers to the employees' accounts, on paper.
struct BankListPrintout {
  enum Layout {
    Plain,   // "Atskaite"
    Payout,  // "Atskaite [2]": with the lines for what was paid out and deposited
  };

  Layout layout = Plain;
  QString title;  // with its period
  int currency_flag = 1;
  bool signature_names = true;
  QString units;  // of the selection, with their caption; empty for none
  QString banks;
  QDate payout_from;  // of the payout block
  QDate payout_to;
};

Printout Report_BankSar(const BankListPrintout& options, std::vector<Payee> payees);

}  // namespace meldrux
