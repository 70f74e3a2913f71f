#pragma once

#include "bank/payees.h"

namespace meldrux {

// Swedbank's salary order: "telehansa_msg.txt", a fixed-width message, and "telehansa_rec.txt",
// its payees parted by tabs, both in the folder. The 2004 layout has wider account fields. Payees
// owed nothing or less, or without an account, a bank or its SWIFT code, are left out; the result
// names them.
QString ExportTelehansa(const QString& folder, const BankRequest& request, bool layout2004,
                        int currency_flag);

}  // namespace meldrux
