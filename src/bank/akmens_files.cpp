#include "bank/akmens_files.h"

#include "bank/bank_text.h"
#include "platform/formats/dbase.h"
#include "platform/formats/windows1257.h"
#include "platform/host/clock.h"
#include "platform/host/error.h"
#include "platform/host/files.h"

namespace meldrux {
QByteArray RecodeLatvianLetters(QByteArray windows1257) {
  static const std::map<unsigned char, unsigned char> kLetters = {
      {0xC2, 0xB5}, {0xE2, 0xC6}, {0xC8, 0xD3}, {0xE8, 0xD2}, {0xC7, 0xF0}, {0xE7, 0xF1},
      {0xCC, 0xF2}, {0xEC, 0xD6}, {0xCE, 0xD7}, {0xEE, 0xD8}, {0xCD, 0xF4}, {0xED, 0xF3},
      {0xCF, 0xF6}, {0xEF, 0xF5}, {0xD2, 0xFC}, {0xF2, 0xB7}, {0xD0, 0xD0}, {0xF0, 0xFD},
      {0xDB, 0xDE}, {0xFB, 0xDD}, {0xDE, 0xF8}, {0xFE, 0xF7}};
  for (char& byte : windows1257) {
    const auto letter = kLetters.find(static_cast<unsigned char>(byte));
    if (letter != kLetters.end()) byte = static_cast<char>(letter->second);
  }
  return windows1257;
}

QString ExportAkmensDbf(const QString& path, const BankRequest& request, int currency_flag) {
  const QString company_account = RequireCompanyBankAccount(request.company_account);
  using enum DbaseField::Type;
  DbaseTable table({{"DOK_DAT", Text, 8},
                    {"ID", Text, 5},
                    {"DBA", Text, 34},
                    {"DBSUB", Text, 15},
                    {"DBSUBNAM", Text, 65},
                    {"AMTC", Text, 16},
                    {"CURR", Text, 3},
                    {"MFO", Text, 11},
                    {"CRA", Text, 34},
                    {"CRNAME", Text, 65},
                    {"CRLUR", Text, 16},
                    {"CRSUB", Text, 16},
                    {"CRSUBNAM", Text, 65},
                    {"CRSUBLUR", Text, 16},
                    {"TARGET", Text, 140}});
  const QString today = Today().toString("yyyyMMdd");
  int number = 0;
  QStringList left_out;
  const std::vector<Payee> payees = ReadPayees(request);
  for (const Payee* payee : PayablePayees(payees, PayeeNeeds::AccountAndSwift, left_out)) {
    table.AddRecord({today, QString::number(++number), company_account, "", "",
                     BankAmount(payee->amount), CurrencyCode(currency_flag), payee->bank_swift,
                     payee->account, payee->FullName(), payee->personal_code, "", "", "",
                     PaymentPurpose(request.scope)});
  }
  WriteWholeFile(path, table.Bytes(Today()));
  return LeftOutNote(left_out);
}

QString ExportAkmensTxt(const QString& path, const BankRequest& request, int currency_flag) {
  const QString company_account = RequireCompanyBankAccount(request.company_account);
  const QString today = Today().toString("yyyyMMdd");
  QByteArray file = "\r\n";
  QStringList left_out;
  int number = 0;
  const std::vector<Payee> payees = ReadPayees(request);
  for (const Payee* payee : PayablePayees(payees, PayeeNeeds::AccountAndSwift, left_out)) {
    file += ToWindows1257(AtLeast(today, 8) + AtLeast(PadRight(QString::number(++number), 6), 8) +
                          AtLeast(company_account, 20) +
                          AtLeast(PadRight(BankAmount(payee->amount), 16), 17) +
                          AtLeast(CurrencyCode(currency_flag), 3) + AtLeast(payee->bank_swift, 9) +
                          AtLeast(payee->account, 20));
    file += RecodeLatvianLetters(ToWindows1257(AtLeast(payee->FullName(), 60)));
    file += ToWindows1257(AtLeast(payee->personal_code, 12) +
                          AtLeast(PaymentPurpose(request.scope), 140) + QString(92, u' ') + "\r\n");
  }
  WriteBankFiles({{path, file}}, "Kļūda, atverot failu!");
  return LeftOutNote(left_out);
}

}  // namespace meldrux
