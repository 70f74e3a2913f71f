#pragma once

#include <QByteArray>

#include "bank/payees.h"

namespace meldrux {

// SEB's "Akmens" payment order as a dBASE table. Payees owed nothing or less, or without an account
// or their bank's SWIFT code, are left out; the result names them.
QString ExportAkmensDbf(const QString& path, const BankRequest& request, int currency_flag);
// The same as fixed-width text.
QString ExportAkmensTxt(const QString& path, const BankRequest& request, int currency_flag);

// The text file's Latvian letters are bytes of its own.
QByteArray RecodeLatvianLetters(QByteArray windows1257);

}  // namespace meldrux
