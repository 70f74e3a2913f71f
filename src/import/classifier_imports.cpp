#include "import/classifier_imports.h"

#include "core/calculation_state.h"
#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "import/import_frame.h"
#include "personnel/employment.h"
#include "platform/db/database.h"
#include "platform/formats/text.h"

namespace meldrux {
namespace {

using namespace Qt::StringLiterals;

const ImportFolder kImportFolder{"imp_dir"};
// The most employees that one sheet may bring: twice a large company's.
constexpr qsizetype kMostEmployees = 20000;

SheetImport Import(const QString& title, const QString& table,
                   const ImportFolder& folder = kImportFolder) {
  return {.title = title + " imports no .XLS faila", .table = table, .folder = folder};
}

// A classifier of a name and, for some, a code before it.
struct Classifier {
  const char* title;
  const char* table;
  const char* name_column;
  const char* code_column = nullptr;  // At position 1, the name then at 2.
  ImportFolder folder = kImportFolder;
};

void ImportClassifier(const Classifier& classifier) {
  const int name_at = classifier.code_column ? 2 : 1;
  SheetImport import = Import(classifier.title, classifier.table, classifier.folder);
  import.writes_whole_rows = true;
  ImportSpreadsheet(import, [&](const SheetRecord& record, ImportRun& run) {
    const QString name = record.Text(name_at);
    Params values{{u"ISN"_s, record.Key(0)}, {classifier.name_column, name}};
    QString note =
        import.title + ": Nosaukums: " + (classifier.code_column ? name : name.trimmed());
    if (classifier.code_column) {
      const QString code = record.Text(1);
      values.push_back({classifier.code_column, code});
      note += "; kods: " + code.trimmed();
    }
    run.Insert(classifier.table, values, note, name);
  });
}

// NULL for an empty cell, where a key is optional.
QVariant OptionalText(const SheetRecord& record, int position) {
  const QString text = record.Text(position);
  return text.isEmpty() ? Null() : QVariant(text);
}

QString TextOr(const SheetRecord& record, int position, const QString& otherwise) {
  const QString text = record.Text(position);
  return text.isEmpty() ? otherwise : text;
}

}  // namespace

void ImportUnits() {
  ImportClassifier({.title = "Struktūrvienību",
                    .table = "N_STRV",
                    .name_column = "STRV_NOS",
                    .code_column = "STRV_KODS",
                    .folder = {"tab_dir2", "Imp"}});
}

void ImportPositions() {
  ImportClassifier({.title = "Amatu",
                    .table = "N_AMATS",
                    .name_column = "AMATS_NOS",
                    .code_column = "AMATS_KODS"});
}

void ImportSpecialities() {
  ImportClassifier({.title = "Specialitāšu", .table = "N_SPEC", .name_column = "SPEC_NOS"});
}

void ImportNationalities() {
  ImportClassifier({.title = "Tautību", .table = "N_TAUTIBA", .name_column = "TAUT_NOS"});
}

void ImportEmployees() {
  SheetImport import = Import("Darbinieku", "N_KADRI");
  // Each one hired joins the open month's calculation.
  import.enters_open_month = true;
  // A large company has some 10,000 employees. Each one is a card, its audit row and his place in
  // the month's calculation, written while the month is held: 100,000 took over 20 s.
  import.most_records = kMostEmployees;
  import.records_what = "darbinieku";
  const QString refused = "Kļūda importējot darbiniekus:";
  int counted_in = 0;  // The batch in which the month's status was counted.
  ImportSpreadsheet(import, [&](const SheetRecord& record, ImportRun& run) {
    const int key = record.Key(0);
    // These stop the run, as a bad cell does in every import.
    const double salary = record.Number(6);
    const int no_contributions = record.Integer(27);
    const QDate hired = record.Date(28);
    const QString surname = record.Text(1);
    // The rest go as the sheet has them, and the database refuses what does not fit.
    const Params employee{
        {u"ISN"_s, key},
        {u"ISSTRV"_s, record.Text(3)},
        {u"ISAMATS"_s, record.Text(4)},
        {u"ISDGR"_s, record.Text(5)},
        {u"ISIZGL"_s, OptionalText(record, 7)},
        {u"ISSPEC"_s, OptionalText(record, 8)},
        {u"ISTAUTIBA"_s, OptionalText(record, 9)},
        {u"ISPILS"_s, OptionalText(record, 10)},
        {u"TAB_NR"_s, record.Text(11)},
        {u"UZVARDS"_s, surname},
        {u"VARDS"_s, record.Text(2)},
        {u"DZG"_s, OptionalText(record, 12)},
        {u"DZ_VIETA"_s, record.Text(13)},
        {u"ADR_STREET"_s, record.Text(14)},
        {u"TELEFONS"_s, record.Text(15)},
        {u"PER_KODS"_s, record.Text(16)},
        {u"VS"_s, record.Text(17)},
        {u"VUDU"_s, salary},
        {u"BANK_KONTS"_s, record.Text(18)},
        {u"APR_STATUS"_s, static_cast<int>(EmploymentStatus({.hired = hired}, run.StartedIn()))},
        {u"TL"_s, TextOr(record, 19, "F")},
        {u"PEC_ST"_s, TextOr(record, 20, "0")},
        {u"INVALIDS"_s, TextOr(record, 21, "0")},
        {u"INVALIDS3"_s, TextOr(record, 22, "0")},
        {u"PENSIONARS"_s, TextOr(record, 23, "F")},
        {u"PENSIONARS_IZD"_s, TextOr(record, 24, "F")},
        {u"IR_NEAPL_MIN"_s, TextOr(record, 26, "0")},
        {u"NAV_SN"_s, no_contributions},
        {u"HAS_RISK"_s, TextOr(record, 31, "0")},
        {u"DAT_NO"_s, hired},
        {u"FIN_KODS"_s, TextOr(record, 29, "0")},
        {u"EPASTS"_s, record.Text(30)}};
    const auto tell = [&](const DbError& refusal) {
      run.Tell(refused, ShownValue(surname.trimmed()) + ": " + refusal.Message());
    };
    if (!run.Insert("N_KADRI", employee, import.title + ": Nosaukums: " + surname.trimmed(),
                    surname, tell)) {
      return;
    }
    // A month calculated for everyone is now calculated for some, so that its closing cannot close
    // it without him. The batch holds the month, so once that is counted it stands for the rest
    // of the batch.
    if (EmploymentStatus({.hired = hired}, run.StartedIn()) == CalculationStatus::NotCalculated &&
        counted_in != run.Batch()) {
      AwaitNewlyEmployed(key);
      counted_in = run.Batch();
    }
  });
}

void ImportPayCodes() {
  const SheetImport import = Import("Šifru", "N_SIFRS");
  ImportSpreadsheet(import, [&](const SheetRecord& record, ImportRun& run) {
    const int key = record.Key(0);
    const QString code = record.Text(1);
    // An empty code, or one there already, is no new code.
    if (code.trimmed().isEmpty() ||
        Db().SelectOne("SELECT ISN FROM N_SIFRS WHERE SIFRS = :SIFRS", {{"SIFRS", code}})) {
      return;
    }
    const bool payment = record.Text(2).trimmed() == "1";
    const QString name = record.Text(3);
    Db().Execute(
        "INSERT INTO N_SIFRS (ISN, SIFRS, NOS, PM, PLUS) VALUES (:ISN, :SIFRS, :NOS, :PM, :PLUS)",
        {{"ISN", key},
         {"SIFRS", code},
         {"NOS", name},
         {"PM", payment ? "+" : "-"},
         {"PLUS", payment ? 1 : -1}});
    run.Written(import.title + ": Nosaukums: " + name.trimmed(), name);
  });
}

}  // namespace meldrux
