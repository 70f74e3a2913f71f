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
  Db().Insert("O_LOG", AuditValues(entry));
  Db().Commit();
}

Params AuditValues(const AuditEntry& entry) {
  const QDateTime now = Now();
  // A note may quote a file's name: a letter that the database lacks must not lose the row.
  const QString note = FromWindows1257(ToWindows1257(entry.note.left(kNoteLength)));
  return {{"DARBIBA", entry.action.left(kActionLength)},
          {"IEVKODS", DataUnitXE().UserName},
          {"IEVDAT", now.date()},
          {"IEVLAIKS", FormatTime(now.time())},
          {"BAZE", entry.table},
          {"ISN_BAZE", entry.key},
          {"PIEZIMES", note}};
}

int NextGeneratorKey(const QString& generator) {
  const QString sql = "SELECT GEN_ID(%1, 0) FROM RDB$DATABASE";
  return Db().SelectValue(sql.arg(CheckedName(generator))).toInt() + 1;
}

void AuditChanges(DataSet& rows, const AuditNote& note, const AuditNote& edit_note) {
  const auto log = [&rows](const char* action, const AuditNote& describe) {
    WriteAuditLog(
        {.action = action, .table = rows.Table(), .note = describe(rows), .key = rows.Key()});
  };
  rows.after_edit.Add([=] { log("Labo", edit_note ? edit_note : note); });
  // In the write's own transaction: a change that the database refuses leaves no row, and the
  // note reads what was written, after every hook had its say.
  rows.on_write.Add([=](DataSet::Change change) {
    switch (change) {
      case DataSet::Change::Insert:
        return log("Pievieno", note);
      case DataSet::Change::Edit:
        return log("Izlabo", note);
      case DataSet::Change::Delete:
        return log("Dzēš", note);
    }
  });
}

void PredictKeys(DataSet& rows) {
  rows.after_insert.Add([&rows] { rows.Set("ISN", NextKeyOf(rows)); });
}

}  // namespace meldrux
