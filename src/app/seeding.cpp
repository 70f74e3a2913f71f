#include "app/seeding.h"

#include "core/audit.h"
#include "core/confirmations.h"
#include "core/data_module.h"
#include "core/database_creation.h"
#include "payroll/calculation_status.h"
#include "platform/db/sql_text.h"
#include "userreports/free_data.h"

namespace meldrux {
namespace {

// The entries that offer a kind of document, by their columns in `A_DOK_VEIDS`.
constexpr std::string_view kVacation = "CH_ATVAL";
constexpr std::string_view kSickLeave = "CH_DARB_NESP_LAPA";
constexpr std::string_view kTrip = "CH_KOMAND";
constexpr std::string_view kDismissal = "CH_ATLAIZ";
constexpr std::string_view kHiring = "CH_PIENEM";

struct DefaultDocumentKind {
  const char* code;  // The State Revenue Service's, where it has one.
  const char* name;
  std::string_view offered_by = {};
};

// Their keys are 1, 2, 3... in this order.
constexpr DefaultDocumentKind kDocumentKinds[] = {
    {"11", "Darbinieka pieņemšana", kHiring},
    {"", "Darbinieka pārvietošana"},
    {"20", "* Darbinieka atlaišana", kDismissal},
    {"", "Atvaļinājums (kārtējais)", kVacation},
    {"", "Bērna kopšanas atvaļinājums", kVacation},
    {"", "Grūtniecības atvaļinājums", kVacation},
    {"", "Bezalgas atvaļinājums", kVacation},
    {"", "Darbnespējas lapa A", kSickLeave},
    {"", "Darbnespējas lapa B", kSickLeave},
    {"", "Cits"},
    {"21", "Darbinieka atlaišana (darbinieka uzteikums)", kDismissal},
    {"22", "Darbinieka atlaišana (pārkāpums)", kDismissal},
    {"23", "Darbinieka atlaišana (uzņēmuma likvidācija)", kDismissal},
    {"24", "Darbinieka atlaišana (veselības stāvokļa dēļ)", kDismissal},
    {"25", "Darbinieka atlaišana (cits)", kDismissal},
    {"31", "Apdrošināšanas statusa maiņa (invaliditātes zaudēšana)"},
    {"32", "Apdrošināšanas statusa maiņa (invaliditātes iegūšana)"},
    {"33", "Apdrošināšanas statusa maiņa (pensijas piešķiršana)"},
    {"", "Bērns vecumā līdz 3 gadiem (nepilna darba nedēļa)"},
    {"", "Bērns vecumā līdz 3 gadiem (pilna darba nedēļa)"},
    {"", "Atvaļinājums (bezalgas)", kVacation},
    {"", "Kompensācija par neizmantoto atvaļinājumu", kVacation},
    {"", "Komandējums", kTrip},
    {"12", "Darbinieka pieņemšana (invalīds - valsts sociālās pensijas saņēmējs)", kHiring},
    {"13", "Darbinieka pieņemšana (pensionārs)", kHiring},
    {"40", "Piešķirts bērna kopšanas atvaļinājums", kVacation},
    {"41", "Beidzies bērna kopšanas atvaļinājums", kVacation},
    {"50", "Piešķirts atvaļinājums bez darba algas saglabāšanas", kVacation},
    {"51", "Beidzies atvaļinājums bez darba algas saglabāšanas", kVacation},
};

// What the parameters row knows of its month's rates.
constexpr const char* kRatesOfParameters[] = {"MEN_S",           "MEN_B",       "SN_DAR",
                                              "SN_UZN",          "P_SN_DAR",    "P_SN_UZN",
                                              "PIZD_SN_DAR",     "PIZD_SN_UZN", "I_SN_DAR",
                                              "I_SN_UZN",        "PR_SL1",      "PR_SL2",
                                              "PR_SL3",          "PR_SL4",      "PAR_VST",
                                              "PAR_SST",         "PAR_NST",     "IN_ZIMES",
                                              "NEAPL_IEN",       "MIN_VUDU",    "MEN_VA",
                                              "VID_DD_SK",       "RISK",        "NEAPL_MIN",
                                              "IEN_NOD",         "ATV_1APG",    "ATV_REP",
                                              "ATV_REP_PEN",     "ATV_NAC",     "ATV_NAC_PEN",
                                              "ATV_INV1",        "ATV_INV2",    "ATV_INV3",
                                              "ATV_P_INV1",      "ATV_P_INV2",  "ATV_P_INV3",
                                              "APDR_IN",         "APDR_SN",     "DIEN_AUTO_SK_KOPA",
                                              "DIEN_AUTO_SK_IZM"};

// The declared length of a text column, or 0 when the table has no such column.
int ColumnLength(const char* table, const char* column) {
  return Db()
      .SelectValue(R"(
          SELECT COALESCE(f.RDB$CHARACTER_LENGTH, -1)
          FROM RDB$RELATION_FIELDS r JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE
          WHERE r.RDB$RELATION_NAME = :table AND r.RDB$FIELD_NAME = :column)",
                   {{"table", table}, {"column", column}})
      .toInt();
}

// Gives the procedure the body that a new database gets.
void RenewProcedure(const QString& name) {
  const QString created = "CREATE PROCEDURE " + name + " ";
  for (const QString& script : PayrollSchemaScripts()) {
    for (const QString& sql : SplitScript(script)) {
      const qsizetype start = sql.indexOf(created);
      if (start < 0) continue;
      const QString body = sql.mid(start + QString("CREATE").size());
      Db().ExecuteScript("SET TERM ^ ;\nALTER" + body + "^\nSET TERM ; ^\n");
      return;
    }
  }
  throw Error("Programmā nav procedūras " + name + ".");
}

// The closed months say which run was an advance, an interim payment or the salary. Months
// closed before keep them empty.
void AddArchivedRunKinds() {
  if (ColumnLength("A_ARCAPR", "VEIDS") != 0) return;
  Db().ExecuteScript("ALTER TABLE A_ARCAPR ADD VEIDS SMALLINT, ADD STATUS SMALLINT;");
  RenewProcedure("NOSL_VUDU");
}

// The territory codes in use have seven digits.
void WidenTerritoryCode() {
  const int length = ColumnLength("N_ISI", "TER_KODS");
  if (length == 0 || length >= 7) return;
  Db().ExecuteScript("ALTER TABLE N_ISI ALTER TER_KODS TYPE VARCHAR(7);");
  DataUnitXE().N_ISI.Reopen();
}

void AddDocumentKinds() {
  if (Db().SelectValue("SELECT MAX(ISN) FROM A_DOK_VEIDS").toInt() >= 1) return;
  int key = 0;
  for (const DefaultDocumentKind& kind : kDocumentKinds) {
    Params values = {{"ISN", ++key}, {"SIFRS", kind.code}, {"NOSAUKUMS", kind.name}};
    for (const auto entry : {kVacation, kSickLeave, kTrip, kDismissal, kHiring}) {
      values.emplace_back(entry.data(), entry == kind.offered_by);
    }
    Db().Insert("A_DOK_VEIDS", values);
  }
}

// Insurance and holiday hours were once codes that the user could not change.
void ReleasePayCodes() {
  Db().Execute("UPDATE N_SIFRS SET SYS = 0, DZ_APDR_BEZ = 'T' WHERE SYS = 1 AND SIFRS = 'NA'");
  Db().Execute("UPDATE N_SIFRS SET SYS = 0 WHERE SYS = 1 AND SIFRS = 'SS'");
}

// The company's row once held its only bank account.
void MoveCompanyAccount() {
  const Row company = Db().SelectOne("SELECT BANK_NAME, BANK_SWIFT, BANK_KONTS FROM N_ISI");
  const QString name = company.Text("BANK_NAME");
  const QString swift = company.Text("BANK_SWIFT");
  const QString account = company.Text("BANK_KONTS");
  if ((name + swift + account).trimmed().isEmpty()) return;

  const Params values = {{"MFO", name}, {"SWIFT", swift}};
  int bank =
      Db().SelectValue("SELECT ISN FROM N_BANK WHERE MFO = :MFO OR SWIFT = :SWIFT", values).toInt();
  if (bank < 1) bank = Db().Insert("N_BANK", values);
  Db().Insert("N_ISI_BANKAS", {{"ISBANK", bank}, {"KONTS", account}});
  Db().Execute("UPDATE N_ISI SET BANK_NAME = NULL, BANK_SWIFT = NULL, BANK_KONTS = NULL");
  DataUnitXE().N_ISI.Reopen();
}

void GiveEmployeesCompanyAccount() {
  Db().Execute(R"(
      UPDATE N_KADRI SET ISISIBANK = :account
      WHERE COALESCE(ISISIBANK, 0) < 1 AND ISISIBANK IS DISTINCT FROM :account)",
               {{"account", Db().SelectValue("SELECT MIN(ISN) FROM N_ISI_BANKAS").toInt()}});
}

void AddRatesOfOpenMonth() {
  const Row missing = Db().SelectOne(
      "SELECT * FROM N_PRM p WHERE NOT EXISTS (SELECT 1 FROM A_ARCPRM r WHERE r.MEN_S = p.MEN_S)");
  if (!missing) return;

  DataSet& rates = DataUnitXE().ArcPrmTable;
  rates.Open();
  rates.Append();
  try {
    for (const char* column : kRatesOfParameters) rates.Set(column, missing.Value(column));
    for (const char* flag : {"IN_PARR", "SN_PARR"}) rates.Set(flag, missing.Int(flag));
    PostConfirmed(rates);
  } catch (...) {
    rates.Cancel();
    throw;
  }
}

void MarkEuroMonths() {
  const int marked = Db().Execute(
      "UPDATE A_ARCPRM SET PAMAT_VAL = 1 WHERE MEN_S >= :since AND PAMAT_VAL IS DISTINCT FROM 1",
      {{"since", QDate(2017, 1, 1)}});
  if (DataSet& rates = DataUnitXE().ArcPrmTable; marked > 0 && rates.IsOpen()) rates.Reopen();
}

// They belong to no month, so no window shows them; the log tells what they were.
void DeleteEventsWithoutMonth() {
  const Rows lost = Db().Select(
      "SELECT ISN, ISKADRI, ISIM, DAT_S, DAT_B, IZM_TEXT FROM A_IZM WHERE DATUMS IS NULL");
  if (lost.empty()) return;
  Db().Execute("DELETE FROM A_IZM WHERE DATUMS IS NULL");
  for (const Row& event : lost) {
    WriteAuditLog(
        {.action = "Dzēš",
         .table = "A_IZM",
         .note =
             QString("Izmaiņa bez mēneša. Iskadri: %1 Isim: %2 No: %3 Līdz: %4 Izmaiņu teksts: %5")
                 .arg(event.Text("ISKADRI"), event.Text("ISIM"), event.Text("DAT_S"),
                      event.Text("DAT_B"), event.Text("IZM_TEXT")),
         .key = event.Int("ISN")});
  }
}

// A calculation that was killed half way never said how far it got.
void SettleMonthStatus() { SettleCalculationStatus(); }

// A unit once could have two posting rules for one pay code, and every export posted its amounts
// twice. The first rule made is the one that stays.
void KeepOnePostingRuleAPayCode() {
  const bool has_key = Db().SelectValue(R"(
      SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS
      WHERE RDB$CONSTRAINT_NAME = 'ONE_POSTING_RULE_A_PAY_CODE')")
                           .toInt() > 0;
  if (has_key) return;
  const QString later_ones = R"(
      FROM N_KONTESANA r
      WHERE EXISTS (SELECT 1 FROM N_KONTESANA f
                    WHERE f.ISSTRV = r.ISSTRV AND f.ISSIFRS = r.ISSIFRS AND f.ISN < r.ISN))";
  const Rows removed = Db().Select("SELECT r.ISN, r.ISSTRV, r.ISSIFRS " + later_ones);
  Db().Execute("DELETE " + later_ones);
  for (const Row& rule : removed) {
    WriteAuditLog({.action = "Dzēš",
                   .table = "N_KONTESANA",
                   .note = QString("Otrs kontējums. Isstrv: %1 Issifrs: %2")
                               .arg(rule.Text("ISSTRV"), rule.Text("ISSIFRS")),
                   .key = rule.Int("ISN")});
  }
  Db().Execute(
      "ALTER TABLE N_KONTESANA ADD CONSTRAINT ONE_POSTING_RULE_A_PAY_CODE UNIQUE (ISSTRV, "
      "ISSIFRS)");
}

// The state's sick-leave sheets are looked for by their numbers, which older databases did not
// index: every certificate of a file read all the events of all years.
// The indices by which the imports look up what a file names: an employee by his tab number, a
// sick-leave sheet by its number. Without them each record read every employee, or every event of
// every year.
void IndexLookedUpColumns() {
  static const struct {
    const char* name;
    const char* table;
    const char* column;
  } kIndices[] = {{"N_KADRI_TAB_NR", "N_KADRI", "TAB_NR"},
                  {"A_IZM_SHEET_NUMBER", "A_IZM", "NUMURS"}};
  for (const auto& index : kIndices) {
    const bool indexed = Db().SelectValue(
                                 "SELECT COUNT(*) FROM RDB$INDICES WHERE "
                                 "RDB$INDEX_NAME = :name",
                                 {{"name", index.name}})
                             .toInt() > 0;
    if (indexed) continue;
    Db().Execute(QString("CREATE INDEX %1 ON %2 (%3)").arg(index.name, index.table, index.column));
  }
}

}  // namespace

void parbaudSakIer() {
  for (const auto step : {AddArchivedRunKinds, WidenTerritoryCode, AddDocumentKinds,
                          ReleasePayCodes, MoveCompanyAccount, GiveEmployeesCompanyAccount,
                          AddRatesOfOpenMonth, MarkEuroMonths, DeleteEventsWithoutMonth,
                          SettleMonthStatus, KeepOnePostingRuleAPayCode, IndexLookedUpColumns}) {
    UnitOfWork work;
    step();
    work.Commit();
  }
  GrantReportsUser(Db());
}

}  // namespace meldrux
