#include "bank/mt101_file.h"

#include "bank/bank_text.h"
#include "platform/db/database.h"
#include "platform/host/clock.h"
#include "platform/host/error.h"

namespace meldrux {

QString ExportMT101(const QString& path, const BankRequest& request, int& running_number,
                    const QString& client_code, int currency_flag) {
  const QString today = Today().toString("yyMMdd");
  const std::vector<Payee> payees = ReadPayees(request, PayeeGrouping::ByPersonalCode);
  const QString company_account = RequireCompanyBankAccount(request.company_account);
  const QString company = Db().SelectValue("SELECT nos FROM n_isi").toString();

  QStringList lines = {"{1:F01NDEAFIHHAXXX          }{2:I101NDEALV2XXXXXN}{4:", ":20:",
                       ":21R:" + OneLine(client_code), ":52A:NDEALV2X", ":30:" + today};
  int number = running_number;
  QStringList left_out;
  for (const Payee* payee : PayablePayees(payees, PayeeNeeds::AccountAndSwift, left_out)) {
    lines << ":21:" + today + "/" + QString::number(number++) << ":25:SALARY"
          << ":32B:" + CurrencyCode(currency_flag) + BankAmount(payee->amount)
          << ":50H:/" + OneLine(company_account) << OneLine(company)
          << ":57A:" + OneLine(payee->bank_swift) << ":59:/" + OneLine(payee->account)
          << OneLine(payee->FullName()) << "/ID/" + OneLine(payee->personal_code)
          << ":70:Darba alga"
          << ":71A:BEN";
  }
  lines << "-}";
  WriteBankFiles({{path, Windows1257Lines(lines, /*last_line_end=*/false)}});
  running_number = number;
  return LeftOutNote(left_out);
}

}  // namespace meldrux
