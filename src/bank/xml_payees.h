#pragma once

#include <functional>
#include <set>
#include <vector>

#include "bank/xml_payment_files.h"

// What the XML payment files share: whom they pay, from which account, and how a file is made.

namespace meldrux {

// One employee's sum of the open month, or of the period's closed months: the two are never
// merged, so one person can be paid twice.
struct XmlPayee {
  double amount = 0;      // In the file's currency, rounded to cents; may be 0 or below.
  double own_amount = 0;  // In the currency its months are kept in: what a payout withholds.
  bool open_month = false;
  int employee = 0;
  QString name;  // The first name and the surname, as the month has them.
  QString account;
  QString personal_code;
  QString bank_name;
  QString bank_swift;
  QString country;  // Empty when not known.
};

// In order of name, then account, the open month first. Throws "Nav ierakstu par maksājumiem!" when
// nobody has a line.
std::vector<XmlPayee> ReadXmlPayees(const XmlPaymentRequest& request);
// Those of them that the file pays (see PayablePayees); the others are named in the result, and
// the count and the total of those paid are added to it.
std::vector<XmlPayee> ReadPaidXmlPayees(const XmlPaymentRequest& request, PayeeNeeds needs,
                                        XmlPaymentResult& result);

// The company and the account it pays from.
struct XmlPayer {
  QString name;
  QString registration_number;
  QString account;
  QString swift;  // Of the account's bank.
};

// Throws "Nav uzņēmuma bankas konta!" when the account has no number.
XmlPayer ReadXmlPayer(int company_account);

// Withholds what a file pays from the open month's pay: a deduction event under the pay code
// "IZM" for each open-month payee, when the user asks for it and the pay code exists. Closed
// months' pay was paid from their own calculation, and is not withheld again.
class PayoutEvents {
 public:
  // When they are wanted, first holds the month (see HoldMonthForEntry) that the file was started
  // on, until the file is written: throws MonthClosedForEntry once another user has closed it.
  explicit PayoutEvents(const XmlPaymentRequest& request);

  // The payees that the file pays (see ReadPaidXmlPayees), read with every employee whose payout
  // is to be recorded held (see HoldEmployeeForEntry): a run that was paying one of them has let
  // him go, and his amount is what it left. Throws an Error while a run keeps one of them.
  std::vector<XmlPayee> ReadPaid(const XmlPaymentRequest& request, PayeeNeeds needs,
                                 XmlPaymentResult& result);
  void Record(const XmlPayee& payee) const;

 private:
  bool Records(const XmlPayee& payee) const;
  void Hold(int employee);

  int pay_code_ = 0;
  std::set<int> held_;
};

// The highest number that a payee of one file can carry.
inline constexpr int kMaxPaymentNumber = 99999;
// Throws when `number` is above kMaxPaymentNumber.
void CheckPaymentNumber(int number);

// "1234.50", "-0.05".
QString XmlAmount(double amount);

// Whether a failure to write the finished document removes the file at the path, as a failure
// before it always does.
enum class WriteFailure { LeavesFile, RemovesFile };

// Builds the document and writes it whole to the request's path. The payout events that `build`
// records are committed only once the file is in place. On any failure no events stay and an Error
// is thrown. A failure to build the document or to commit its events removes the file at the path,
// so that an old payment does not go to the bank again; a failed write of the finished document
// leaves the old file as it was, unless `write_failure` asks that it be removed. Only a plain file
// that the user may write and that is no database is ever removed: a link, a database, a read-only
// file, a folder or a pipe at the path is refused by the writer and left as it is.
XmlPaymentResult WriteXmlPaymentFile(const XmlPaymentRequest& request, WriteFailure write_failure,
                                     const std::function<QByteArray(XmlPaymentResult&)>& build);

}  // namespace meldrux
