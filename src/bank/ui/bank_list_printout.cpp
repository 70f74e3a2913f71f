#include "bank/ui/bank_list_printout.h"

#include "core/amount_in_words.h"
#include "core/data_module.h"
#include "core/ui/printouts.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

using namespace print;

QStringList Credentials(const Row& company) {
  QString bank = company.Text("BANK_NAME");
  if (!company.Text("BANK_SWIFT").isEmpty()) bank += " " + company.Text("BANK_SWIFT");
  if (!company.Text("BANK_KONTS").isEmpty()) bank += ", konts " + company.Text("BANK_KONTS");
  return {company.Text("ADRESE") + ", PVN reg. nr. " + company.Text("REG_NR"), bank};
}

// The account, or the card when there is no account.
QString AccountOrCard(const Payee& payee) {
  return payee.account.isEmpty() ? payee.card : payee.account;
}

// "_______ : / Name /": the signature line of one person, the name under it if asked.
Box SignatureLine(const Box& caption, const QString& name, bool with_name) {
  return Across({caption, Text(": _______________________").Fit(),
                 Text(with_name ? " / " + name + " /" : QString())});
}

Box Signatures(const BankListPrintout& options, const Row& company) {
  const QString accountant =
      options.layout == BankListPrintout::Payout ? "Grāmatvede (-is)" : "Grāmatvede";
  return Down({Gap(8),
               SignatureLine(Text(accountant).Width(45).Right(), company.Text("GRAMATVEDE"),
                             options.signature_names),
               Gap(6),
               SignatureLine(Text(company.Text("VAD_AMATS")).Width(45).Right(),
                             company.Text("VADITAJS"), options.signature_names)})
      .Size(12);
}

Box PayoutBlock(const BankListPrintout& options) {
  const QString currency = options.currency_flag == 1 ? "EUR" : "Ls";
  const QString blank = "_________________________ " + currency;
  // A second line under the amount, for it in words.
  const Box underline = Across({Gap(35), Text(QString(46, u'_'))});
  return Down({Gap(8), Across({Text("IZMAKSĀTI").Width(35), blank}), underline, Gap(4),
               Across({Text("DEPONĒTI").Width(35), blank}), underline, Gap(6),
               Text("Maksājuma dokumenta Nr. _______  ________________________  _____ G."), Gap(6),
               Text("Pārbaudīja grāmatvede (-is): ______________________________")})
      .Size(14);
}

}  // namespace

Printout Report_BankSar(const BankListPrintout& options, std::vector<Payee> payees) {
  const Row company = Db().SelectOne(
      "SELECT adrese, reg_nr, bank_name, bank_swift, bank_konts, gramatvede, vaditajs, vad_amats "
      "FROM n_isi");
  Printout printout = LetterheadPrintout(
      {.title = options.title},
      {.credentials = Credentials(company), .notes = {options.units, options.banks}});

  double total = 0;
  for (const Payee& payee : payees) total += payee.amount;
  total = RoundTo(total, 2);

  Table table(std::move(payees));
  table.Size(11).Captions().Size(14);
  table.RowNumbers("Nr.");
  table.Column("Uzvārds", &Payee::surname);
  table.Column("Vārds", &Payee::first_name);
  table.Column("Personas kods", &Payee::personal_code).NoWrap();
  table.Column("Konta / kartes numurs", AccountOrCard).NoWrap();
  table.Column("Summa", &Payee::amount).Mask(kMoney).Total();
  table.Totals("KOPĀ").Size(14);
  printout.Add(table);

  const QString currency = options.currency_flag == 1 ? "EUR" : "LVL";
  Box summary = Down({Gap(2), Text(AmountInWords(total, currency)).Size(14).Bold().Italic()});
  if (options.layout == BankListPrintout::Payout) {
    summary.Add(Gap(4));
    summary.Add(Across({Text(QString("IZMAKSĀT NO %1 LĪDZ %2 SUMMU EUR")
                                 .arg(options.payout_from.toString("dd.MM.yyyy"),
                                      options.payout_to.toString("dd.MM.yyyy")))
                            .Size(12)
                            .Fit(),
                        Gap(3), Number(total, kMoney).Size(14).Bold().Fit(), Box()}));
  }
  summary.Add(Signatures(options, company));
  if (options.layout == BankListPrintout::Payout) summary.Add(PayoutBlock(options));
  printout.Add(summary);
  return printout;
}

}  // namespace meldrux
