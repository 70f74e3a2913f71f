#include "personnel/document_rules.h"

#include "core/audit.h"
#include "core/data_module.h"
#include "personnel/template_filler.h"
#include "platform/formats/latvian.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

// Two columns of `N_PRM`.
struct Series {
  const char* is_on;
  const char* next;
};
constexpr Series kOrders = {"AUTO_DOCNUMBER", "DOCNUMBER_START"};
constexpr Series kContracts = {"AUTO_DOCNUMBER2", "DOCNUMBER_START2"};

// From the database, since a colleague may have used a number after this user logged in.
Row ReadSeries(const Series& series) {
  return Db().SelectOne(
      QString("SELECT %1 AS IS_ON, %2 AS NEXT_NR FROM N_PRM").arg(series.is_on, series.next));
}

QString NextNumber(const Series& series) {
  const Row row = ReadSeries(series);
  return row.Int("IS_ON") != 0 ? QString::number(row.Int("NEXT_NR")) : QString();
}

enum class Direction { AnyWay, OnlyForward };

// A number such as "12-p" is none of the series and leaves it alone.
void ContinueSeriesAfter(const QString& number, const Series& series, Direction direction) {
  bool is_integer = false;
  const int used = number.toInt(&is_integer);
  if (!is_integer || used == std::numeric_limits<int>::max()) return;
  const QString forward = direction == Direction::OnlyForward ? " AND COALESCE(%2, 0) < :NR" : "";
  Db().Execute(("UPDATE N_PRM SET %2 = :NR WHERE %1 = 1" + forward).arg(series.is_on, series.next),
               {{"NR", used + 1}});
}

const char* FlagColumn(DocumentUse use) {
  constexpr std::array kColumns = {"CH_PIENEM", "CH_PIENEM2",        "CH_ATLAIZ",
                                   "CH_ATVAL",  "CH_DARB_NESP_LAPA", "CH_KOMAND",
                                   "CH_MAKSAJ", "CH_IETUR",          "CH_IZPILDR"};
  return kColumns[static_cast<int>(use)];
}

Row StoredDocumentOf(int event) {
  return Db().SelectOne(
      "SELECT D.ISN, D.ISPAVELE, D.DOK_NR, D.DOK_DAT, P.PAV_NOS "
      "FROM A_DOK D JOIN N_PAVELE P ON P.ISN = D.ISPAVELE WHERE D.ISIZM = :ISIZM ORDER BY D.ISN",
      {{"ISIZM", event}});
}

void RefuseDuplicate(const EventDocument& document, bool event_has_one) {
  const auto [from, to] = document.days;
  if (from.isNull() && to.isNull()) return;
  QString sql = "SELECT COUNT(*) FROM A_DOK WHERE ISKADRI = :ISKADRI AND ISPAVELE = :ISPAVELE";
  if (event_has_one) sql += " AND ISIZM <> :ISIZM";
  if (from.isValid()) sql += " AND DOK_DAT_NO = :DAT_NO";
  if (to.isValid()) sql += " AND DOK_DAT_LIDZ = :DAT_LIDZ";
  const Params params = {{"ISKADRI", document.employee},
                         {"ISPAVELE", document.choice.template_key},
                         {"ISIZM", document.event},
                         {"DAT_NO", from},
                         {"DAT_LIDZ", to}};
  if (Db().SelectValue(sql, params).toInt() == 0) return;

  QStringList days = {FormatDate(from), FormatDate(to)};
  days.removeAll(QString());
  throw Error("Šāds dokuments par " + days.join(" - ") +
              " ir jau pievienots!\nDokuments pievienots netika!");
}

// The key of the row written. The notes of a document that is there already stay.
int WriteDocumentRow(const EventDocument& document, const QString& name, const Row& stored) {
  const Params values = {{"ISKADRI", document.employee},
                         {"ISIZM", document.event ? QVariant(document.event) : Null()},
                         {"ISPAVELE", document.choice.template_key},
                         {"DOK_NR", document.choice.number},
                         {"DOK_NOS", name},
                         {"DOK_DAT", document.choice.date},
                         {"DOK_DAT_NO", document.days.from},
                         {"DOK_DAT_LIDZ", document.days.to},
                         {"DOK_PAR_NO", document.period.from},
                         {"DOK_PAR_LIDZ", document.period.to}};
  if (!stored) return Db().Insert("A_DOK", values);
  Db().Update("A_DOK", stored.Int("ISN"), values);
  return stored.Int("ISN");
}

QByteArray FilledText(const Row& values, const QString& failure) {
  try {
    return FillTemplatePlaceholders(values.Bytes("PAV_TEXT"), values);
  } catch (const Error& error) {
    throw Error(failure, error.Message());
  }
}

}  // namespace

Rows OfferedTemplates(DocumentUse use) {
  const bool by_name_alone = use <= DocumentUse::Dismissal;
  return Db().Select(
      QString("SELECT P.ISN, P.PAV_NOS FROM N_PAVELE P "
              "JOIN A_DOK_VEIDS V ON V.ISN = P.PAV_VEIDS WHERE V.%1 = 1 ORDER BY %2")
          .arg(FlagColumn(use), by_name_alone ? "P.PAV_NOS" : "P.PAV_VEIDS, P.PAV_NOS"));
}

QString NextDocNumber() { return NextNumber(kOrders); }

QString NextDocNumber2() { return NextNumber(kContracts); }

QString ProposedDocumentNumber() {
  return ReadSeries(kOrders).Int("IS_ON") == 1 ? NextDocNumber() : QString();
}

std::optional<DocumentChoice> DocumentOfEvent(int event) {
  const Row row = StoredDocumentOf(event);
  if (!row) return std::nullopt;
  return DocumentChoice{row.Int("ISPAVELE"), row.Text("DOK_NR"), row.Date("DOK_DAT"),
                        row.Text("PAV_NOS"), row.Int("ISN")};
}

void AddEventDocument(const EventDocument& document) {
  if (document.choice.number.trimmed().isEmpty()) return;
  const Row stored = StoredDocumentOf(document.event);
  if (document.event) RefuseDuplicate(document, static_cast<bool>(stored));
  const Row form = Db().SelectOne(
      "SELECT P.PAV_NOS, V.CH_PIENEM2 FROM N_PAVELE P JOIN A_DOK_VEIDS V ON V.ISN = P.PAV_VEIDS "
      "WHERE P.ISN = :ISN",
      {{"ISN", document.choice.template_key}});
  if (!form) throw Error("Nav dokumenta formas!");

  UnitOfWork work;
  const int key = WriteDocumentRow(document, form.Text("PAV_NOS"), stored);
  const Row values = TemplateValuesOf(key);
  if (!values) throw Error("Kļūda, apstrādājot dokumentu!");
  Db().Update("A_DOK", key,
              {{"DOK_TEXT", FilledText(values, "Kļūda, apstrādājot dokumenta formu!")}});
  ContinueSeriesAfter(document.choice.number, form.Int("CH_PIENEM2") == 1 ? kContracts : kOrders,
                      stored ? Direction::OnlyForward : Direction::AnyWay);
  work.Commit();
  DataUnitXE().PrmTable.RefreshRow();
}

FillResult FillDocumentFromTemplate(DataSet& documents) {
  const int key = documents.Key();
  const Row values = TemplateValuesOf(key);
  if (!values) return FillResult::NothingToFill;
  QByteArray text;
  if (!Guarded([&] { text = FilledText(values, "KĻŪDA: Kļūda, apstrādājot dokumenta formu."); })) {
    return FillResult::Failed;
  }

  // Past the data set: the text is part of adding the document, and needs no right to edit.
  Row document = documents.CurrentRow();
  UnitOfWork work;
  WriteAuditLog({"Labo", "A_DOK", DocumentAuditNote(document), key});
  document.Set({"DOK_NOS", values.Text("PAV_NOS")});
  WriteAuditLog({"Izlabo", "A_DOK", DocumentAuditNote(document), key});
  Db().Update("A_DOK", key, {{"DOK_NOS", document.Text("DOK_NOS")}, {"DOK_TEXT", text}});
  ContinueSeriesAfter(document.Text("DOK_NR"), kOrders, Direction::AnyWay);
  work.Commit();
  documents.RefreshRow();
  DataUnitXE().PrmTable.RefreshRow();
  return FillResult::Filled;
}

QString DocumentAuditNote(const Record& document) {
  const auto key = [&](const char* field) { return QString::number(document.Int(field)); };
  return "Dok.nr: " + document.Text("DOK_NR") + " Dok.dat:" + document.Text("DOK_DAT") +
         " Dok.nos:" + document.Text("DOK_NOS") + " Ispavele:" + key("ISPAVELE") +
         " Iskadri:" + key("ISKADRI") + " Dok.dat.no:" + document.Text("DOK_DAT_NO") +
         " Dok.dat.lidz:" + document.Text("DOK_DAT_LIDZ") +
         " Par.per.no:" + document.Text("DOK_PAR_NO") +
         " Par.per.lidz:" + document.Text("DOK_PAR_LIDZ");
}

}  // namespace meldrux
