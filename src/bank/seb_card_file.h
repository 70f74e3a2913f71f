#pragma once

#include "bank/payees.h"

namespace meldrux {

// SEB's salary payments to cards and accounts: a dBASE table of the list, every row of it, zero
// and negative sums and payees without an account included.
void ExportSebCardDbf(const QString& path, const std::vector<Payee>& payees);

}  // namespace meldrux
