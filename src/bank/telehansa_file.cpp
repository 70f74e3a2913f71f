#include "bank/telehansa_file.h"

#include <QDir>

#include "bank/bank_text.h"
#include "platform/host/error.h"

namespace meldrux {
namespace {

constexpr int kLineLength = 196;  // the bank counts every line so, whatever the layout
constexpr int kMostLines = 9999;

QString Header(const QString& company_account, int lines, bool layout2004, int currency_flag) {
  return "M034" + QString::number(lines * kLineLength + 1024).rightJustified(4, u'0') +
         AtLeast(company_account, layout2004 ? 21 : 13) + AtLeast(CurrencyCode(currency_flag), 15) +
         AtLeast("0.00", 15) + " " + AtLeast("Darba alga", 140) + QString(140, u' ') +
         QString::number(lines).rightJustified(2, u'0') + QString(702, u' ');
}

}  // namespace

QString ExportTelehansa(const QString& folder, const BankRequest& request, bool layout2004,
                        int currency_flag) {
  const std::vector<Payee> payees = ReadPayees(request, PayeeGrouping::ByPersonalCode);
  if (payees.empty()) throw Error("Nav ierakstu komplekta!");
  const QString company_account = RequireCompanyBankAccount(request.company_account);

  const int account_width = layout2004 ? 21 : 16;
  QStringList message, payee_lines, left_out;
  for (const Payee* payee : PayablePayees(payees, PayeeNeeds::AccountSwiftAndBank, left_out)) {
    if (message.size() == kMostLines) {
      throw Error("Kopējais N.p.k. lielāks par pieļauto - maksimums 9999!");
    }
    const QString amount = BankAmount(payee->amount);
    payee_lines << AtLeast(payee->FullName(), 30) + "\t" + AtLeast(payee->personal_code, 12) +
                       "\t" + AtLeast(amount, 15) + "\t" + AtLeast(payee->account, account_width) +
                       "\t" + AtLeast(payee->bank_swift, 12);
    // The name alone is cut, so that the amount and the account stay in their places.
    message << PadRight(payee->FullName(), 30) + AtLeast(payee->personal_code, 12) +
                   AtLeast(amount, 15) + AtLeast(payee->account, account_width) + " " +
                   AtLeast(payee->bank_swift, 12) + AtLeast(payee->bank_name, 30) +
                   QString(16, u' ') + " " + QString(42, u' ') + " " + QString(20, u' ');
  }
  message.prepend(
      Header(company_account, static_cast<int>(payee_lines.size()), layout2004, currency_flag));

  const QDir into(folder);
  WriteBankFiles({{into.filePath("telehansa_rec.txt"), Windows1257Lines(payee_lines)},
                  {into.filePath("telehansa_msg.txt"), Windows1257Lines(message)}});
  return LeftOutNote(left_out);
}

}  // namespace meldrux
