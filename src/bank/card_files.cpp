#include "bank/card_files.h"

#include <QDir>

#include "bank/bank_text.h"
#include "core/months.h"
#include "platform/db/database.h"
#include "platform/host/clock.h"
#include "platform/host/error.h"

namespace meldrux {
namespace {

using enum DbaseField::Type;

Rows Employees(const BankRequest& request, const QString& columns, const QString& condition) {
  return Db().Select(
      QString("SELECT %1 FROM n_kadri WHERE %2 "
              "AND COALESCE(n_kadri.isisibank, 0) = :isisibank %3")
          .arg(columns, condition, request.selection.GetWhere("AND", TableSet::OpenMonth)),
      {{"men_s", request.first_month},
       {"men_b", MonthEnd(request.last_month)},
       {"isisibank", request.company_account}});
}

}  // namespace

QString BtbFileName(const QString& prefix, const QString& code, QDate month) {
  const QChar year = QString("ABCDEFGHIJ")[month.year() % 10];
  const QChar month_letter = QString("123456789ABC")[month.month() - 1];
  return prefix + code + year + month_letter + "01";
}

DbaseTable BtbCardholders(const BankRequest& request, CardFileKind kind) {
  DbaseTable table({{"P_KOD", Text, 12},
                    {"F_NAMES", Text, 20},
                    {"SURNAME", Text, 20},
                    {"M_NAME", Text, 20},
                    {"B_DATE", Date},
                    {"ID_CARD", Text, 14},
                    {"R_STREET", Text, 30},
                    {"R_CITY", Text, 15},
                    {"R_CNTRY", Text, 15},
                    {"R_PCODE", Text, 7},
                    {"S_CTRL", Text, 12}});
  const QString condition =
      kind == CardFileKind::Continuing
          ? "n_kadri.dat_no < :men_s AND (n_kadri.dat_lidz IS NULL OR n_kadri.dat_lidz > :men_b)"
          : "n_kadri.dat_no >= :men_s AND n_kadri.dat_no <= :men_b";
  // The password word is sent as it is: the bank asks the cardholder for it.
  for (const Row& row : Employees(request,
                                  "per_kods, vards, uzvards, bank_pass, dzg, pas_ser, pas_nr, "
                                  "adr_street, adr_city, adr_index",
                                  condition)) {
    table.AddRecord(
        {row.Text("PER_KODS"), row.Text("VARDS"), row.Text("UZVARDS"), row.Text("BANK_PASS"),
         row.Date("DZG"), row.Text("PAS_SER").trimmed() + row.Text("PAS_NR").trimmed(),
         row.Text("ADR_STREET"), row.Text("ADR_CITY"), "Latvija", row.Text("ADR_INDEX"), ""});
  }
  return table;
}

DbaseTable BtbClosedCards(const BankRequest& request) {
  DbaseTable table({{"P_KOD", Text, 12},
                    {"F_NAMES", Text, 20},
                    {"SURNAME", Text, 20},
                    {"B_DATE", Date},
                    {"S_CTRL", Text, 12}});
  for (const Row& row : Employees(request, "per_kods, vards, uzvards, dat_lidz",
                                  "n_kadri.dat_lidz >= :men_s AND n_kadri.dat_lidz <= :men_b")) {
    table.AddRecord(
        {row.Text("PER_KODS"), row.Text("VARDS"), row.Text("UZVARDS"), row.Date("DAT_LIDZ"), ""});
  }
  return table;
}

DbaseTable BtbPayments(const BankRequest& request, int currency_flag, QStringList& left_out) {
  DbaseTable table({{"P_KOD", Text, 12},
                    {"F_NAMES", Text, 20},
                    {"SURNAME", Text, 20},
                    {"AMOUNT", Number, 20, 2},
                    {"S_CTRL", Text, 12}});
  const std::vector<Payee> payees = ReadPayees(request, PayeeGrouping::ByPersonalCode);
  for (const Payee* payee : PayablePayees(payees, PayeeNeeds::Account, left_out)) {
    table.AddRecord({payee->personal_code, payee->first_name, payee->surname, payee->amount,
                     CurrencyCode(currency_flag)});
  }
  return table;
}

QString ExportBtbFiles(const QString& folder, const QString& code, const BankRequest& request,
                       int currency_flag) {
  if (code.contains(u'/') || code.contains(u'\\')) {
    throw Error("BTB reģistrācijas datos nedrīkst būt \"/\" vai \"\\\"!");
  }
  QStringList left_out;
  const std::pair<const char*, DbaseTable> tables[] = {
      {"AO", BtbCardholders(request, CardFileKind::Continuing)},
      {"AD", BtbCardholders(request, CardFileKind::Hired)},
      {"AB", BtbClosedCards(request)},
      {"AL", BtbPayments(request, currency_flag, left_out)}};
  const QDate today = Today();
  std::vector<BankFile> files;
  for (const auto& [prefix, table] : tables) {
    const QString name = BtbFileName(prefix, code, request.first_month) + ".dbf";
    files.push_back({QDir(folder).filePath(name), table.Bytes(today)});
  }
  WriteBankFiles(files);
  return LeftOutNote(left_out);
}

}  // namespace meldrux
