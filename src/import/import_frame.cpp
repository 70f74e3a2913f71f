#include "import/import_frame.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include "core/audit.h"
#include "core/employee_month_status.h"
#include "core/month_hold.h"
#include "core/rights.h"
#include "platform/db/database.h"
#include "platform/host/error.h"
#include "platform/host/progress.h"
#include "platform/host/settings.h"

namespace meldrux {
namespace {

constexpr char kAction[] = "Imports";
constexpr int kCommitIntervalMs = 200;
// And at least every so many records, so that a large sheet read quickly is committed as it goes.
constexpr int kRecordsABatch = 100;
// The most records (rows that hold anything) that a sheet may bring, so that any import of one
// ends in seconds: a sheet within its bound of cells may hold a million rows, each a record that
// writes its rows and their audit. A real sheet, the employees or the pay lines of a large company,
// has some 10,000.
constexpr size_t kMostSheetRecords = 100000;

void Audit(const SheetImport& import, const QString& note) {
  WriteAuditLog({.action = kAction, .table = import.table, .note = note});
}

}  // namespace

void ImportRun::Written(const QString& note, const QString& line) {
  Audit(import_, note);
  if (import_.progress) {
    msg(line);
    if (!import_.step_each_record) ProcessForm_StepBy(1);
  }
}

void ImportRun::Note(const QString& note) { Audit(import_, note); }

bool ImportRun::Write(const std::function<void()>& write,
                      const std::function<void(const DbError& refusal)>& tell) {
  try {
    write();
    return true;
  } catch (const DbError& refusal) {
    if (refusal.Cause() == DbError::Kind::ConnectionLost) throw;
    if (tell) tell(refusal);
    LeftOut();
    return false;
  }
}

namespace {

void ImportRecords(const SheetImport& import, const QString& path, ImportSheet sheet,
                   const RecordImport& each) {
  if (sheet.Records().empty()) {
    ShowMessage("Fails tukšs!!");
    return;
  }
  if (import.skip_heading) sheet.SkipHeading(import.heading_column);
  if (sheet.Records().size() > kMostSheetRecords) {
    throw Unreadable(path,
                     QString("tā lapā ir vairāk nekā %1 aizpildītu rindu").arg(kMostSheetRecords));
  }
  if (import.writes) {
    qsizetype writes = 0;
    for (const SheetRecord& record : sheet.Records()) writes += import.writes(record);
    if (writes > import.most_writes) {
      throw Unreadable(
          path,
          QString("tā lapā ir vairāk nekā %1 %2").arg(import.most_writes).arg(import.writes_what));
    }
  }

  // A month that another user closed while the file was chosen refuses the run before its start
  // is logged.
  if (import.entered_for.isValid()) {
    Db().Commit();
    HoldMonthForEntry(import.entered_for);
  }
  Audit(import, import.title + ": Sāk importu!");
  std::optional<ProgressScope> progress;
  if (import.progress) {
    progress.emplace();
    ProcessForm_ShowProgress(int(sheet.Records().size()));
    msg(import.title + ": Sāk importu!");
  }

  ImportRun run(import);
  // Each record is all or nothing. Records are committed together a few times a second: waiting
  // for the disk after every one of thousands would take most of the import's time. A stop
  // commits the records before it.
  std::optional<UnitOfWork> batch;
  QElapsedTimer since_commit;
  int in_batch = 0;
  try {
    for (const SheetRecord& record : sheet.Records()) {
      if (!batch) {
        batch.emplace();
        since_commit.start();
        in_batch = 0;
        if (import.entered_for.isValid()) HoldMonthForEntry(import.entered_for);
      }
      {
        UnitOfWork unit;
        if (run.Write([&] { each(record, run); })) unit.Commit();
      }
      if (import.progress && import.step_each_record) ProcessForm_StepBy(1);
      if (++in_batch == kRecordsABatch || since_commit.hasExpired(kCommitIntervalMs)) {
        batch->Commit();
        batch.reset();
      }
    }
  } catch (...) {
    if (batch) batch->Commit();
    throw;
  }
  if (batch) batch->Commit();
  // An open calculation window shows whom the import has set back to be calculated.
  RereadCalculationRows();
  Audit(import, import.title + ": Pabeidz importu!");
  progress.reset();

  if (run.LeftOutCount() == 0) {
    ShowMessage("Dati veiksmīgi ielādēti.");
  } else {
    ShowWarning(QString("Dati ielādēti, bet izlaisti ieraksti: %1.").arg(run.LeftOutCount()));
  }
}

}  // namespace

QString ChooseImportFile(const ImportFolder& folder, OpenFilter filter) {
  // The window opens for a user who may only look; an import adds and changes rows.
  if (!HasRight(Right::DataImport, Access::New) && !HasRight(Right::DataImport, Access::Write)) {
    throw Error("Jums nav tiesību importēt datus.");
  }
  const QString start =
      RegValueExists(folder.name, folder.section) ? RegReadString(folder.name, folder.section) : "";
  const QString path = OpenDialog(filter, start);
  if (!path.isEmpty()) RegWriteString(QFileInfo(path).absolutePath(), folder.name, folder.section);
  return path;
}

void ImportSpreadsheet(const SheetImport& import, const RecordImport& each) {
  const QString path = ChooseImportFile(import.folder, OpenFilter::Xls);
  if (!path.isEmpty()) ImportRecords(import, path, ImportSheet::Read(path), each);
}

}  // namespace meldrux
