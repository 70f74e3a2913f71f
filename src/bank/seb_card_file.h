#pragma once

#include "bank/payees.h"

namespace meldrux {

// SEB's salary payments to cards and accounts: a dBASE table of the list. Payees owed nothing or
// less, or without an account, are left out; the result names them.
QString ExportSebCardDbf(const QString& path, const std::vector<Payee>& payees);

}  // namespace meldrux
