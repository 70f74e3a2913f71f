#pragma once

#include "bank/payees.h"

namespace meldrux {

// One SWIFT request for transfer to Nordea with a transaction for each payee due money. Their
// references count on from `running_number`, which is handed back as the next one to use. Payees
// owed nothing or less, or without an account or their bank's SWIFT code, are left out; the result
// names them.
QString ExportMT101(const QString& path, const BankRequest& request, int& running_number,
                    const QString& client_code, int currency_flag);

}  // namespace meldrux
