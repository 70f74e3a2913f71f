#pragma once

#include "bank/payees.h"
#include "platform/formats/dbase.h"

namespace meldrux {

enum class CardFileKind {
  Continuing = 1,  // hired before the period and still there after it: "AO"
  Hired = 2,       // in the period: "AD"
};

// The name of one of the card project's tables for the period starting in `month`: the prefix,
// the registration code, a letter of the year, one of the month and "01".
QString BtbFileName(const QString& prefix, const QString& code, QDate month);

DbaseTable BtbCardholders(const BankRequest& request, CardFileKind kind);
DbaseTable BtbClosedCards(const BankRequest& request);
// Payees owed nothing or less, or without an account, are left out and added to `left_out`.
DbaseTable BtbPayments(const BankRequest& request, int currency_flag, QStringList& left_out);

// The four tables of the salary card project into the folder: all of them or, on a failure, none,
// the old ones staying as they were. A code that would lead out of the folder is refused. The
// result names the payees left out of the payments.
QString ExportBtbFiles(const QString& folder, const QString& code, const BankRequest& request,
                       int currency_flag);

}  // namespace meldrux
