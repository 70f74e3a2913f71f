#include "bank/seb_card_file.h"

#include "bank/bank_text.h"
#include "platform/formats/dbase.h"
#include "platform/host/clock.h"
#include "platform/host/files.h"

namespace meldrux {

QString ExportSebCardDbf(const QString& path, const std::vector<Payee>& payees) {
  using enum DbaseField::Type;
  DbaseTable table({{"ID", Text, 5},
                    {"AMTC", Text, 15},
                    {"BIC", Text, 9},
                    {"CRC", Text, 34},
                    {"CRNAME", Text, 65},
                    {"CRLUR", Text, 16}});
  int number = 0;
  QStringList left_out;
  for (const Payee* payee : PayablePayees(payees, PayeeNeeds::Account, left_out)) {
    table.AddRecord({QString::number(++number), BankAmount(payee->amount), "UNLALV2X",
                     payee->account, payee->FullName(), payee->personal_code});
  }
  WriteWholeFile(path, table.Bytes(Today()));
  return LeftOutNote(left_out);
}

}  // namespace meldrux
