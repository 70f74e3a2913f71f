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
DbaseTable BtbPayments(const BankRequest& request, int currency_flag);

// The four tables of the salary card project into the folder: all of them or, on a failure, none,
// the old ones staying as they were. A code that would lead out of the folder is refused.
void ExportBtbFiles(const QString& folder, const QString& code, const BankRequest& request,
                    int currency_flag);

}  // namespace meldrux
