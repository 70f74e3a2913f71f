#pragma once

#include <QDate>
#include <QStringList>

#include "bank/payees.h"
#include "core/currency.h"
#include "core/selection.h"

// The salary payment files in the banks' XML formats, which the bank transfer list makes.

namespace meldrux {

// What the bank transfer list passes to a payment file.
struct XmlPaymentRequest {
  QString path;  // The file to write; one that is there is replaced.
  // The first days of the period's first and last month. The last one names the month paid for.
  QDate first_month;
  QDate last_month;
  PayeeScope scope = PayeeScope::Net;
  int company_account = 0;  // N_ISI_BANKAS.ISN, the account paid from; 0 when none is chosen.
  Selection selection;      // Whom to pay; the employees paid from that account among them.
  // The currency the FiDAViSta file names. Amounts are converted only by `convert_to_euro`.
  Currency currency = Currency::Euro;
  // "Konvertēt uz EUR" shown and ticked: the lines of months kept in lats are paid in euro.
  bool convert_to_euro = false;
  QString payment_id;       // "Maksājuma unikālais identifikators:"
  QString document_number;  // "Dokumenta numurs:"
  // Withhold each amount paid from the open month's pay, as a deduction of the pay code "IZM".
  bool payout_events = false;
  // The open month as the program showed it when the file was started: the payout events go into
  // that month alone, and are refused, with the file, once another user has closed it.
  QDate open_month;
  bool consolidated = false;  // FiDAViSta: one payment for all payees.
  int running_number = 1;     // FiDAViSta: the number of the first payee.
};

struct XmlPaymentResult {
  int payments = 0;
  double total = 0;
  int running_number = 0;  // FiDAViSta: the last number given, to be offered next time.
  // Payees who are not in the file, and why: "Anna Bērziņa (-12,50)".
  QStringList not_paid;
};

// A FiDAViSta 1.01 salary payment file. Throws an Error, and leaves no file at the path, when it
// cannot be made.
XmlPaymentResult ExportFidavista(const XmlPaymentRequest& request);
// An ISO 20022 credit transfer initiation (pain.001.001.03), always in euro. Throws an Error, and
// leaves no file at the path, when it cannot be made.
XmlPaymentResult ExportIso20022(const XmlPaymentRequest& request);

// For the closing message: whom the file does not pay. Empty when it pays everybody listed.
QString NotPaidNote(const XmlPaymentResult& result);

}  // namespace meldrux
