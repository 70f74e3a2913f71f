#pragma once

#include <QByteArray>

#include "bank/payees.h"

namespace meldrux {

// SEB's "Akmens" payment order as a dBASE table: every payee, as the list has them.
void ExportAkmensDbf(const QString& path, const BankRequest& request, int currency_flag);
// The same as fixed-width text, without the payees who lack an account or their bank's SWIFT
// code; the result names them.
QString ExportAkmensTxt(const QString& path, const BankRequest& request, int currency_flag);

// The text file's Latvian letters are bytes of its own.
QByteArray RecodeLatvianLetters(QByteArray windows1257);

}  // namespace meldrux
