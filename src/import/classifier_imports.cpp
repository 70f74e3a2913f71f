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

const ImportFolder kImportFolder{"imp_dir"};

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
  const QString sql =
      classifier.code_column
          ? QString("INSERT INTO %1 (ISN, %2, %3) VALUES (:ISN, :NAME, :CODE)")
                .arg(classifier.table, classifier.name_column, classifier.code_column)
          : QString("INSERT INTO %1 (ISN, %2) VALUES (:ISN, :NAME)")
                .arg(classifier.table, classifier.name_column);
  const SheetImport import = Import(classifier.title, classifier.table, classifier.folder);
  ImportSpreadsheet(import, [&](const SheetRecord& record, ImportRun& run) {
    const QString name = record.Text(name_at);
    const QString code = classifier.code_column ? record.Text(1) : QString();
    Db().Execute(sql, {{"ISN", record.Key(0)}, {"NAME", name}, {"CODE", code}});
    QString note =
        import.title + ": Nosaukums: " + (classifier.code_column ? name : name.trimmed());
    if (classifier.code_column) note += "; kods: " + code.trimmed();
    run.Written(note, name);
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
  static const QString kInsert =
      "INSERT INTO N_KADRI (ISN, ISSTRV, ISAMATS, ISDGR, ISIZGL, ISSPEC, ISTAUTIBA, ISPILS, TAB_NR,"
      " UZVARDS, VARDS, DZG, DZ_VIETA, ADR_STREET, TELEFONS, PER_KODS, VS, VUDU, BANK_KONTS,"
      " APR_STATUS, TL, PEC_ST, INVALIDS, INVALIDS3, PENSIONARS, PENSIONARS_IZD, IR_NEAPL_MIN,"
      " NAV_SN, HAS_RISK, DAT_NO, FIN_KODS, EPASTS)"
      " VALUES (:ISN, :ISSTRV, :ISAMATS, :ISDGR, :ISIZGL, :ISSPEC, :ISTAUTIBA, :ISPILS, :TAB_NR,"
      " :UZVARDS, :VARDS, :DZG, :DZ_VIETA, :ADRESE, :TELEFONS, :PER_KODS, :VS, :VUDU, :BANK_KONTS,"
      " :APR_STATUS, :TL, :PEC_ST, :INVALIDS, :INVALIDS3, :PENSIONARS, :PENSIONARS_IZD,"
      " :IR_NEAPL_MIN, :NAV_SN, :HAS_RISK, :DAT_NO, :FIN_KODS, :EPASTS)";
  SheetImport import = Import("Darbinieku", "N_KADRI");
  // Each one hired joins the open month's calculation.
  import.enters_open_month = true;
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
    const auto insert = [&] {
      Db().Execute(
          kInsert,
          {{"ISN", key},
           {"ISSTRV", record.Text(3)},
           {"ISAMATS", record.Text(4)},
           {"ISDGR", record.Text(5)},
           {"ISIZGL", OptionalText(record, 7)},
           {"ISSPEC", OptionalText(record, 8)},
           {"ISTAUTIBA", OptionalText(record, 9)},
           {"ISPILS", OptionalText(record, 10)},
           {"TAB_NR", record.Text(11)},
           {"UZVARDS", surname},
           {"VARDS", record.Text(2)},
           {"DZG", OptionalText(record, 12)},
           {"DZ_VIETA", record.Text(13)},
           {"ADRESE", record.Text(14)},
           {"TELEFONS", record.Text(15)},
           {"PER_KODS", record.Text(16)},
           {"VS", record.Text(17)},
           {"VUDU", salary},
           {"BANK_KONTS", record.Text(18)},
           {"APR_STATUS", static_cast<int>(EmploymentStatus({.hired = hired}, run.StartedIn()))},
           {"TL", TextOr(record, 19, "F")},
           {"PEC_ST", TextOr(record, 20, "0")},
           {"INVALIDS", TextOr(record, 21, "0")},
           {"INVALIDS3", TextOr(record, 22, "0")},
           {"PENSIONARS", TextOr(record, 23, "F")},
           {"PENSIONARS_IZD", TextOr(record, 24, "F")},
           {"IR_NEAPL_MIN", TextOr(record, 26, "0")},
           {"NAV_SN", no_contributions},
           {"HAS_RISK", TextOr(record, 31, "0")},
           {"DAT_NO", hired},
           {"FIN_KODS", TextOr(record, 29, "0")},
           {"EPASTS", record.Text(30)}});
    };
    const auto tell = [&](const DbError& refusal) {
      run.Tell(refused, ShownValue(surname.trimmed()) + ": " + refusal.Message());
    };
    if (!run.Write(insert, tell)) return;
    // A month calculated for everyone is now calculated for some, so that its closing cannot close
    // it without him. The batch holds the month, so once that is counted it stands for the rest
    // of the batch.
    const bool counts =
        EmploymentStatus({.hired = hired}, run.StartedIn()) == CalculationStatus::NotCalculated &&
        counted_in != run.Batch();
    if (counts) AwaitNewlyEmployed(key);
    run.Written(import.title + ": Nosaukums: " + surname.trimmed(), surname);
    if (counts) counted_in = run.Batch();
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
