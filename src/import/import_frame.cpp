#include "import/import_frame.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include "core/audit.h"
#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/month_hold.h"
#include "core/months.h"
#include "core/rights.h"
#include "platform/db/database.h"
#include "platform/db/sql_text.h"
#include "platform/formats/text.h"
#include "platform/host/error.h"
#include "platform/host/progress.h"
#include "platform/host/prompts.h"
#include "platform/host/seam.h"
#include "platform/host/settings.h"

namespace meldrux {
namespace {

constexpr char kAction[] = "Imports";
// A batch that holds the open month lets it go a few times a second, so that another user's
// closing or run waits for it no longer than that.
constexpr int kCommitIntervalMs = 200;
// And at least every so many records, so that a large sheet read quickly is committed as it goes.
constexpr int kRecordsABatch = 100;
// A batch that holds nothing keeps nobody waiting, and each commit waits for the disk: it runs for
// up to a second, and until it has written as many rows as the batches before it together, so
// that a small sheet is still committed as it goes and a large one in a few dozen commits.
constexpr int kUnheldCommitIntervalMs = 1000;
// The most records (rows that hold anything) that a sheet may bring, so that any import of one
// ends in seconds: a sheet within its bound of cells may hold a million rows, each a record that
// writes its rows and their audit. A real sheet, the employees or the pay lines of a large company,
// has some 10,000.
constexpr qsizetype kMostSheetRecords = 100000;

void Audit(const SheetImport& import, const QString& note) {
  WriteAuditLog({.action = kAction, .table = import.table, .note = note});
}

}  // namespace

void ImportRun::Written(const QString& note, const QString& line) {
  Audit(import_, note);
  Shown(line);
}

void ImportRun::Shown(const QString& line) {
  ++written_;
  if (import_.progress) {
    // A cell may hold 32,767 characters, and the window shows a line of each record.
    msg(ShownValue(line));
    if (!import_.step_each_record) ProcessForm_StepBy(1);
  }
}

void ImportRun::Note(const QString& note) { Audit(import_, note); }

bool ImportRun::Insert(const QString& table, const Params& values, const QString& note,
                       const QString& line,
                       const std::function<void(const DbError& refusal)>& tell) {
  Params all = values;
  const Params audit = AuditValues({.action = kAction, .table = import_.table, .note = note});
  all.insert(all.end(), audit.begin(), audit.end());
  // The same columns each time, so the statement is made once a run.
  const bool same =
      table == insert_table_ && std::ranges::equal(all, insert_columns_, {}, &Param::name);
  if (!same) {
    QStringList declared;
    QStringList columns[2];
    QStringList placed[2];
    insert_columns_.clear();
    for (size_t at = 0; at < all.size(); ++at) {
      const bool logged = at >= values.size();
      const QString& name = CheckedName(all[at].name);
      declared << QString("%1 TYPE OF COLUMN %2.%1 = :%1").arg(name, logged ? "O_LOG" : table);
      columns[logged] << name;
      placed[logged] << ':' + name;
      insert_columns_ << name;
    }
    if (insert_columns_.removeDuplicates() > 0) {
      throw Error("Importa rindas kolonna sakrīt ar žurnāla kolonnu: " + table);
    }
    insert_sql_ = QString(
                      "EXECUTE BLOCK (%1) AS BEGIN INSERT INTO %2 (%3) VALUES (%4); "
                      "INSERT INTO O_LOG (%5) VALUES (%6); END")
                      .arg(declared.join(", "), CheckedName(table), columns[0].join(", "),
                           placed[0].join(", "), columns[1].join(", "), placed[1].join(", "));
    insert_table_ = table;
  }
  if (!Write([&] { Db().Execute(insert_sql_, all); }, tell)) return false;
  Shown(line);
  return true;
}

void ImportRun::Tell(const QString& heading, const QString& line) {
  auto told = std::ranges::find(told_, heading, &std::pair<QString, ToldRecords>::first);
  if (told == told_.end()) told = told_.insert(told_.end(), {heading, ToldRecords()});
  told->second.Add(line);
}

void ImportRun::ShowTold() {
  for (const auto& [heading, records] : std::exchange(told_, {})) {
    ShowWarning(records.Text(heading));
  }
}

void ImportRun::StartBatch() {
  ++batch_;
  month_held_ = false;
  if (import_.enters_open_month) {
    open_month_ = HoldMonthForEntry(started_in_);
    month_held_ = true;
  } else if (import_.names_months) {
    open_month_ = Db().SelectValue("SELECT MEN_S FROM N_PRM").toDate();
  }
}

void ImportRun::EntersMonth(bool names_started_month) {
  if (!import_.names_months || month_held_ || !names_started_month) return;
  // Only a batch that writes into the month holds it: a hold makes the batch a write of its own,
  // whose commit waits for the disk. A closing writes no row that the batch has written before,
  // so the hold taken here meets it without a deadlock.
  open_month_ = HoldMonthForEntry(started_in_);
  month_held_ = true;
}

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

// A hold refused `record`: another user closed the month that the import was started in, closes it
// now, or keeps one of its employees in his run. What was written before stays, and the message
// says how far it got, so that nobody imports those records again.
[[noreturn]] void StoppedAt(QDate started_in, int written_before, const SheetRecord& record,
                            const Error& why) {
  if (written_before <= 0) throw;
  if (dynamic_cast<const MonthClosedForEntry*>(&why)) {
    // The records before went into the month before it was closed, and are paid in it.
    const QDate open_month = Db().SelectValue("SELECT MEN_S FROM N_PRM").toDate();
    throw Error(QString("Cits lietotājs tikko noslēdza mēnesi %1. Ielādēti pirmie %2 ieraksti "
                        "pirmās kolonnas secībā; pārējie, sākot ar lapas %3. rindu, netika "
                        "saglabāti. Tos var ievadīt tagad atvērtajā mēnesī %4.")
                    .arg(MonthCaption(started_in))
                    .arg(written_before)
                    .arg(record.Line())
                    .arg(MonthCaption(open_month)));
  }
  throw Error(QString("%1 Ielādēti pirmie %2 ieraksti pirmās kolonnas secībā; pārējie, sākot ar "
                      "lapas %3. rindu, netika saglabāti.")
                  .arg(why.Message())
                  .arg(written_before)
                  .arg(record.Line()));
}

void ImportRecords(const SheetImport& import, QDate started_in, const QString& path,
                   ImportSheet sheet, const RecordImport& each) {
  if (sheet.Records().empty()) {
    ShowMessage("Fails tukšs!!");
    return;
  }
  if (import.skip_heading) sheet.SkipHeading(import.heading_column);
  const qsizetype most_records = import.most_records > 0 ? import.most_records : kMostSheetRecords;
  if (qsizetype(sheet.Records().size()) > most_records) {
    throw Unreadable(path, QString("tā lapā ir vairāk nekā %1 %2")
                               .arg(most_records)
                               .arg(import.records_what.isEmpty() ? QString("aizpildītu rindu")
                                                                  : import.records_what));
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

  // The start's audit row goes with the first batch, once the month is held: an import refused
  // for a month closed meanwhile leaves nothing.
  bool started = false;
  const auto start = [&] {
    if (!std::exchange(started, true)) Audit(import, import.title + ": Sāk importu!");
  };
  std::optional<ProgressScope> progress;
  if (import.progress) {
    progress.emplace();
    ProcessForm_ShowProgress(int(sheet.Records().size()));
    msg(import.title + ": Sāk importu!");
  }

  ImportRun run(import, started_in);
  // Each record is all or nothing. Records are committed together in batches: waiting for the
  // disk after every one of thousands would take most of the import's time. A stop commits the
  // records before it.
  std::optional<UnitOfWork> batch;
  QElapsedTimer since_commit;
  int in_batch = 0;
  int committed = 0;
  int written_before = 0;     // What the batches before the present one wrote.
  int written_by_record = 0;  // What was written before the present record.
  const auto commit = [&] {
    batch->Commit();
    batch.reset();
    committed += in_batch;
    in_batch = 0;
    written_before = run.WrittenCount();
    if (CommittedRecords* told = Seam<CommittedRecords>::Current()) told->Committed(committed);
  };
  try {
    for (const SheetRecord& record : sheet.Records()) {
      if (!batch) {
        // A new transaction, which sees the month as it is now.
        Db().Commit();
        batch.emplace();
        since_commit.start();
        try {
          // It only holds the month, and what it refuses is the hold's.
          run.StartBatch();
        } catch (const Error& refused) {
          StoppedAt(started_in, committed - run.LeftOutCount(), record, refused);
        }
        start();
      }
      try {
        written_by_record = run.WrittenCount();
        if (import.writes_whole_rows) {
          // Its rows' refusals are its own to count; what else fails stops the import.
          each(record, run);
        } else {
          UnitOfWork unit;
          if (run.Write([&] { each(record, run); })) unit.Commit();
        }
      } catch (const MonthClosedForEntry& refused) {
        StoppedAt(started_in, committed + in_batch - run.LeftOutCount(), record, refused);
      } catch (const EmployeeBeingCalculated& refused) {
        StoppedAt(started_in, committed + in_batch - run.LeftOutCount(), record, refused);
      }
      if (import.progress && import.step_each_record) ProcessForm_StepBy(1);
      ++in_batch;
      const bool due =
          run.HoldsMonth()
              ? in_batch >= kRecordsABatch || since_commit.hasExpired(kCommitIntervalMs)
              : run.WrittenCount() - written_before >= std::max(kRecordsABatch, written_before) ||
                    since_commit.hasExpired(kUnheldCommitIntervalMs);
      if (due) commit();
    }
  } catch (...) {
    // A stop at the first record leaves nothing, not even the start's audit row; one later keeps
    // the records before it.
    if (batch && committed + in_batch == 0) batch.reset();
    // A record without a savepoint of its own that stopped after it wrote cannot be undone alone:
    // its batch goes with it, and what stays is whole records.
    if (batch && import.writes_whole_rows && run.WrittenCount() > written_by_record) batch.reset();
    if (batch) commit();
    // What the records before the stop told, before the reason of the stop.
    run.ShowTold();
    throw;
  }
  if (batch) commit();
  start();
  // An open calculation window shows whom the import has set back to be calculated.
  RereadCalculationRows();
  Audit(import, import.title + ": Pabeidz importu!");
  progress.reset();

  run.ShowTold();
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
  // The month the user saw when he started the import: a closing while he chose the file, or while
  // the records were written, leaves the rest of them unwritten.
  const QDate started_in = OpenMonth();
  const QString path = ChooseImportFile(import.folder, OpenFilter::Xls);
  if (!path.isEmpty()) ImportRecords(import, started_in, path, ImportSheet::Read(path), each);
}

}  // namespace meldrux
