#pragma once

#include <QDate>
#include <QStringList>
#include <vector>

#include "core/selection.h"

namespace meldrux {

// Which pay lines a transfer sums. The advance is a deduction, so `NetBeforeAdvance` is the whole
// net pay and `Net` what is left of it after the advance.
enum class PayeeScope {
  Advance = 0,           // "AV" and "AV2" alone, as stored
  NetBeforeAdvance = 1,  // every other code, with its sign
  Net = 2,               // every code, with its sign
};

// What a bank list or a bank file is made of.
struct BankRequest {
  QDate first_month;  // first days of months
  QDate last_month;
  PayeeScope scope = PayeeScope::Advance;
  int company_account = 0;  // `N_ISI_BANKAS.ISN`; 0 for employees paid from none
  // Lats months' lines are converted; euro months' never.
  bool to_euro = false;
  Selection selection;
};

// How the rows of a part are told apart. Some banks' files name a payee by his personal code, and
// two records of one person make one transfer there.
enum class PayeeGrouping { ByEmployee, ByPersonalCode };

// One transfer. An employee paid in the open month and in closed months of the period has a row of
// each, sorted together by surname and first name.
struct Payee {
  int employee = 0;
  bool closed_month = false;
  QString first_name;  // as stored for the month
  QString surname;
  QString personal_code;
  QString account;  // the employee's own
  QString card;
  QString bank_name;  // `N_BANK.MFO`
  QString bank_swift;
  QString country;    // `N_KADRI.COUNTRY_SHORT`; empty when not known
  double amount = 0;  // rounded to cents
  // In the currency its months are kept in, unconverted, rounded to cents.
  double own_amount = 0;

  QString FullName() const { return first_name + " " + surname; }
  bool HasBankDetails() const { return !account.isEmpty() && !bank_swift.isEmpty(); }
};

std::vector<Payee> ReadPayees(const BankRequest& request,
                              PayeeGrouping grouping = PayeeGrouping::ByEmployee);
// The same rows by employee, for the XML files: in order of the full name and the account, the
// open month's row first, and of the open month's pay lines only those of the month itself.
std::vector<Payee> ReadXmlFilePayees(const BankRequest& request);

// The company account's number and its bank's SWIFT code; empty for a key without a row.
QString GetCompanyBankAccount(int key);
QString GetCompanyBankSwift(int key);
// The number, for a file that pays from it: throws "Nav uzņēmuma bankas konta!" without one.
QString RequireCompanyBankAccount(int key);

// What a file or a list says its amounts are in: 1 for euro. Converted amounts are euro; else the
// month's own currency.
int CurrencyFlag(bool to_euro, QDate month);
QString CurrencyCode(int currency_flag);

// "Avanss" or "Darba alga": what a transfer is for.
QString PaymentPurpose(PayeeScope scope);

// "2021.g. Marts", or "2021.g. Janvāris - 2021.g. Marts".
QString PeriodText(QDate first_month, QDate last_month);

// What a format needs of a payee to pay him, besides his account.
enum class PayeeNeeds { Account, AccountAndSwift, AccountSwiftAndBank };

// The payees that a file pays: those owed more than 0 who have what the format needs, in their
// order. Each of the others is added to `left_out` as his name and why: "Anna Bērziņa (-12,00)",
// "Jānis Ozols (nav bankas konta)".
std::vector<const Payee*> PayablePayees(const std::vector<Payee>& payees, PayeeNeeds needs,
                                        QStringList& left_out);
// For the closing message: whom the file leaves out. Empty when it leaves out nobody.
QString LeftOutNote(const QStringList& left_out);

}  // namespace meldrux
