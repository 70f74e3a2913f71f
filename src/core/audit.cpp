#include "core/audit.h"

#include "core/data_module.h"
#include "platform/db/sql_text.h"
#include "platform/formats/latvian.h"
#include "platform/formats/windows1257.h"
#include "platform/host/clock.h"

namespace meldrux {
namespace {

constexpr int kActionLength = 10;
constexpr int kNoteLength = 250;

int NextKeyOf(const DataSet& rows) { return NextGeneratorKey(rows.Table() + "_GEN"); }

}  // namespace

void WriteAuditLog(const AuditEntry& entry) {
  const QDateTime now = Now();
  // A note may quote a file's name: a letter that the database lacks must not lose the row.
  const QString note = FromWindows1257(ToWindows1257(entry.note.left(kNoteLength)));
  Db().Insert("O_LOG", {{"DARBIBA", entry.action.left(kActionLength)},
                        {"IEVKODS", DataUnitXE().UserName},
                        {"IEVDAT", now.date()},
                        {"IEVLAIKS", FormatTime(now.time())},
                        {"BAZE", entry.table},
                        {"ISN_BAZE", entry.key},
                        {"PIEZIMES", note}});
  Db().Commit();
}

int NextGeneratorKey(const QString& generator) {
  const QString sql = "SELECT GEN_ID(%1, 0) FROM RDB$DATABASE";
  return Db().SelectValue(sql.arg(CheckedName(generator))).toInt() + 1;
}

void AuditChanges(DataSet& rows, const AuditNote& note, const AuditNote& edit_note) {
  const auto log = [&rows](const char* action, const AuditNote& describe, int key) {
    WriteAuditLog({.action = action, .table = rows.Table(), .note = describe(rows), .key = key});
  };
  rows.after_edit.Add([=, &rows] { log("Labo", edit_note ? edit_note : note, rows.Key()); });
  rows.before_post.Add([=, &rows] {
    if (rows.IsInserting()) {
      log("Pievieno", note, NextKeyOf(rows));
    } else if (rows.IsEditing()) {
      log("Izlabo", note, rows.Key());
    }
  });
  rows.before_delete.Add([=, &rows] { log("Dzēš", note, rows.Key()); });
}

void PredictKeys(DataSet& rows) {
  rows.after_insert.Add([&rows] { rows.Set("ISN", NextKeyOf(rows)); });
}

}  // namespace meldrux
