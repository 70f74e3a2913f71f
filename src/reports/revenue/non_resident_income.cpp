#include "reports/revenue/non_resident_income.h"

#include "core/data_module.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"
#include "platform/formats/xml_writer.h"
#include "platform/host/clock.h"
#include "platform/host/error.h"

namespace meldrux {
namespace {

// %1 is the employee's key, %2 where his record of the month is, %3 the month's pay lines.
constexpr char kColumns[] = R"(
    %1 AS iskadri, %2.vards, %2.uzvards, %2.fin_kods, %2.adr_street, %2.adr_city, %2.adr_index,
    n_kadri.adr_street AS k_adr_street, n_kadri.adr_city AS k_adr_city,
    n_kadri.adr_index AS k_adr_index,
    n_kadri.per_kods, n_kadri.dzg, n_kadri.country, n_kadri.country_short, n_kadri.nerz_doc_nr,
    n_kadri.nerz_doc_dat, n_isi.algas_dat,
    SUM(IIF(n_sifrs.pm = '+', %3.summa, 0)) AS brutto,
    SUM(IIF(n_sifrs.sifrs = 'IN', %3.summa, 0)) AS ien_nod)";

constexpr char kGrouping[] = R"(
    GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20)";

QString OpenMonthSql(const Selection& selection) {
  return QString(R"(
      SELECT %1, rates.ien_nod AS ien_nod_likme
      FROM a_ppm
      JOIN n_kadri ON n_kadri.isn = a_ppm.iskadri
      JOIN n_sifrs ON n_sifrs.isn = a_ppm.issifrs
      CROSS JOIN n_prm
      LEFT JOIN a_arcprm rates ON rates.men_s = n_prm.men_s AND rates.men_b = n_prm.men_b
      CROSS JOIN n_isi
      WHERE a_ppm.datums = n_prm.men_s AND n_kadri.nerezid = 1 %2 %3)")
      .arg(QString(kColumns).arg("n_kadri.isn", "n_kadri", "a_ppm"),
           selection.GetWhere("AND", TableSet::OpenMonth, {.pay_lines = true, .parameters = true}),
           kGrouping);
}

QString ClosedMonthSql(const Selection& selection) {
  return QString(R"(
      SELECT %1, a_arcprm.ien_nod AS ien_nod_likme
      FROM a_arcprm
      JOIN a_arc ON a_arc.isarcprm = a_arcprm.isn
      JOIN a_arcppm ON a_arcppm.isarc = a_arc.isn
      JOIN n_kadri ON n_kadri.isn = a_arc.iskadri
      JOIN n_sifrs ON n_sifrs.isn = a_arcppm.issifrs
      CROSS JOIN n_isi
      WHERE a_arcprm.men_s = :start AND a_arc.nerezid = 1 %2 %3)")
      .arg(QString(kColumns).arg("a_arc.iskadri", "a_arc", "a_arcppm"),
           selection.GetWhere("AND", TableSet::Archive, {.pay_lines = true}), kGrouping);
}

void CheckPerson(const Row& row, const QString& income_kind) {
  const QString person =
      " (" + row.Text("VARDS").trimmed() + " " + row.Text("UZVARDS").trimmed() + ")";
  const auto missing = [&](const char* column) { return row.Text(column).trimmed().isEmpty(); };
  if (missing("VARDS")) throw Error("Nav norādīts vārds");
  if (missing("UZVARDS")) throw Error("Nav norādīts uzvārds");
  const std::pair<const char*, const char*> required[] = {
      {"NERZ_DOC_NR", "Nav norādīta personas apliecība"},
      {"NERZ_DOC_DAT", "Nav norādīts personas apliecības datums"},
      // Not in the file, but the state's register identifies a foreigner by it.
      {"DZG", "Nav norādīts dzimšanas datums"},
      {"COUNTRY_SHORT", "Nav norādīts valsts saīsinājums"},
      {"ADR_STREET", "Nav norādīta iela"},
      {"ADR_CITY", "Nav norādīta pilsēta, apdzīvota vieta"},
      {"ADR_INDEX", "Nav norādīts indekss"},
  };
  for (const auto& [column, message] : required) {
    if (missing(column)) throw Error(message + person);
  }
  if (income_kind.trimmed().isEmpty()) throw Error("Nav norādīts ienākuma veids" + person);
  if (row.IsNull("ALGAS_DAT")) throw Error("Nav norādīts ienākuma saņemšanas datums" + person);
}

void Field(XmlWriter& xml, const QString& name, const QString& value) {
  xml.Empty("Field", {{"name", name}, {"value", value}});
}

void WriteRow(XmlWriter& xml, const Row& row, int kind_code) {
  xml.Line("<Row>");
  xml.SetIndent(8);
  QString code = row.Text("PER_KODS").trimmed();
  if (const qsizetype hyphen = code.indexOf(u'-'); hyphen >= 0) code.remove(hyphen, 1);
  if (!code.isEmpty()) Field(xml, "dn_nmr_kods", code);
  Field(xml, "var_uzv", row.Text("VARDS") + " " + row.Text("UZVARDS"));
  Field(xml, "dokuments", "Pase");
  Field(xml, "dok_nr", row.Text("NERZ_DOC_NR"));
  Field(xml, "datums_dok", FormatDate(row.Date("NERZ_DOC_DAT")));
  Field(xml, "valsts", row.Text("COUNTRY_SHORT"));
  Field(xml, "adrese",
        row.Text("ADR_CITY") + " " + row.Text("ADR_STREET") + " " + row.Text("ADR_INDEX"));
  Field(xml, "ienak_veids", QString::number(kind_code));
  // Numbers as short as they go, with a decimal comma: 1234,5; 23; 0,1.
  Field(xml, "summa", FormatNumber(row.Double("BRUTTO")));
  Field(xml, "datums_izm", QString::number(row.Int("ALGAS_DAT")));
  Field(xml, "likme", FormatNumber(row.Double("IEN_NOD_LIKME")));
  Field(xml, "nod_summa", FormatNumber(row.Double("IEN_NOD")));
  xml.SetIndent(4);
  xml.Line("</Row>");
}

}  // namespace

int IncomeKindCode(const QString& kind) { return kind.section(u' ', 0, 0).toInt(); }

NonResidentPayer ReadNonResidentPayer() {
  const Row company =
      Db().SelectOne("SELECT nos, fiz_vards, reg_nr, adrese, vaditajs, gramatvede FROM n_isi");
  if (!company) throw Error("Nav datu par uzņēmu!");
  // The name of a sole trader is followed by the owner's, as it always has been.
  const NonResidentPayer payer{company.Text("NOS") + company.Text("FIZ_VARDS"), company};
  if (company.Text("REG_NR").trimmed().isEmpty()) {
    throw Error("Nav norādīts uzņēmuma reģistrācijas numurs");
  }
  if (payer.name.trimmed().isEmpty()) throw Error("Nav norādīts uzņēmuma nosaukums");
  if (company.Text("GRAMATVEDE").trimmed().isEmpty()) throw Error("Nav norādīts grāmatvedis");
  return payer;
}

Rows ReadNonResidentIncome(QDate month, const Selection& selection, NonResidentOrder order) {
  const bool open = month == OpenMonth();
  const QString sort =
      order == NonResidentOrder::BySurname ? "ORDER BY 3, 2, 1" : "ORDER BY 2, 4, 1";
  return Db().Select((open ? OpenMonthSql(selection) : ClosedMonthSql(selection)) + " " + sort,
                     {{"start", month}});
}

QString JoinedAddress(std::initializer_list<QString> parts) {
  QStringList present;
  for (const QString& part : parts) {
    if (!part.trimmed().isEmpty()) present << part.trimmed();
  }
  return present.join(u' ');
}

QByteArray NonResidentIncomeFile(const NonResidentPayer& payer, const Rows& rows,
                                 const QString& income_kind) {
  if (rows.empty()) throw Error("Nav datu!");
  XmlWriter xml;
  // The receiver reads the declaration by that name, whatever the bytes are.
  xml.Line(R"(<?xml version="1.0" encoding="windows-1257"?>)");
  xml.Open("DeclarationFile", {{"type", "iin_nerezid_ien"}});
  xml.Open("Declaration");
  // Fields stand 8 blanks deep, in the header as in the rows, and the header ends at 4.
  xml.Line("<DeclarationHeader>");
  Field(xml, "nmr_kods", payer.row.Text("REG_NR"));
  Field(xml, "isais_nosauk", payer.name);
  Field(xml, "adrese_dd", payer.row.Text("ADRESE"));
  Field(xml, "izpilditajs_am", "Grāmatvedis");
  Field(xml, "atbild_pers", payer.row.Text("VADITAJS"));
  Field(xml, "izpilditajs", payer.row.Text("GRAMATVEDE"));
  Field(xml, "datums_aizp", FormatDate(Today()));
  xml.SetIndent(4);
  xml.Line("</DeclarationHeader>");
  for (const Row& row : rows) {
    CheckPerson(row, income_kind);
    WriteRow(xml, row, IncomeKindCode(income_kind));
  }
  xml.Close();
  xml.Close();
  return xml.Bytes();
}

}  // namespace meldrux
