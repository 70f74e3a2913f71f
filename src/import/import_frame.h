#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/file_dialogs.h"
#include "import/sheet.h"
#include "platform/db/db_error.h"
#include "platform/db/record.h"
#include "platform/formats/text.h"

namespace meldrux {

// Where the folder of the last file of an import is remembered.
struct ImportFolder {
  QString name;
  QString section;  // Empty: the program's own settings.
};

// What tells one spreadsheet import from another around its rows.
struct SheetImport {
  // The audit notes begin with it: "Amatu imports no .XLS faila".
  QString title;
  QString table;  // Named in the audit rows.
  ImportFolder folder;
  // Leave out a first record whose heading column is no whole number: a second line of headings.
  bool skip_heading = true;
  int heading_column = 0;
  // The progress window, with a line and a step for each record written.
  bool progress = true;
  // A step of the bar for each record read, whatever it wrote, where a record writes many lines:
  // a step a line would fill the bar long before the end.
  bool step_each_record = false;
  // Where each record is dear, the most that a sheet may bring, fewer than every import's bound,
  // and what the message names them: "… vairāk nekā 20000 darbinieku".
  qsizetype most_records = 0;
  QString records_what;
  // Where a record may write many rows, what it writes at most, and the most that a sheet may
  // write: a sheet of more is refused before anything is written, as one of too many records is.
  std::function<int(const SheetRecord& record)> writes;
  qsizetype most_writes = 0;
  QString writes_what;  // The rows the message names: "… vairāk nekā 250000 izmaksu rindu".
  // The records write into the open month (events, cards, employees): each batch of them holds the
  // month first and compares it with the month that was open when the import was started, so that
  // after another user's closing nothing more is written into the month he closed.
  bool enters_open_month = false;
  // Each record reads all that it needs before it writes, and writes each of its rows with its
  // audit row in one statement (ImportRun::Insert), whole by itself: the record needs no savepoint
  // of its own, which costs as much as one of its rows.
  bool writes_whole_rows = false;
  // The records name months of the archive by their keys, the open one among them: a batch that
  // writes into the month that the import was started in holds it, and a record of that month is
  // refused once another user has closed it (see ImportRun::EntersMonth).
  bool names_months = false;
};

// Told of each batch of a sheet's records committed, with how many of its records are committed
// in all; none is installed but where work is killed half way on purpose.
class CommittedRecords {
 public:
  virtual ~CommittedRecords() = default;
  virtual void Committed(int records) = 0;
};

// What the rows of a run report.
class ImportRun {
 public:
  ImportRun(const SheetImport& import, QDate started_in)
      : import_(import), started_in_(started_in) {}

  // Something written: its audit row, and its line and step in the progress window. In the
  // record's own transaction.
  void Written(const QString& note, const QString& line);
  // An audit row alone.
  void Note(const QString& note);
  // A record, or part of one, that the database refused or that matched nobody; the run goes on
  // and its end says how many there were.
  void LeftOut(int count = 1) { left_out_ += count; }
  int LeftOutCount() const { return left_out_; }

  // A record that the user is to read of once the run ends: the lines under one heading are told in
  // one box (see ToldRecords). `line` names the record, its quoted values cut by ShownValue.
  void Tell(const QString& heading, const QString& line);
  // Shows the boxes of what was told, each once; the run has ended or stopped.
  void ShowTold();

  // The month that was open when the import was started.
  QDate StartedIn() const { return started_in_; }
  // Before a batch writes anything: holds the month, where the import enters the open month (see
  // SheetImport::enters_open_month), until the batch is committed.
  void StartBatch();
  // Counts the batches: what a record has held in its batch stays held for the others of it.
  int Batch() const { return batch_; }
  // Whether the present batch holds the open month, which another user's closing then waits for.
  bool HoldsMonth() const { return month_held_; }
  // The rows written so far, each told by Written or added by Insert.
  int WrittenCount() const { return written_; }
  // Whether the open month, as the batch read it when it began, is no longer the one the import was
  // started in.
  bool MonthMoved() const { return open_month_ != started_in_; }
  // Before a record that names a month of the archive writes anything, with whether it names the
  // month that the import was started in: that month is held for the rest of the batch, or, when
  // another user has closed it since, MonthClosedForEntry is thrown, as his closing has made the
  // month's cards and lines itself.
  void EntersMonth(bool names_started_month);

  // Adds a row of `values` to `table` together with its audit row of `note`, in one statement, so
  // that both are written or neither; then its line and step, as Written. A row that the database
  // refuses is shown with `tell`, when there is one, and counted as left out. True when it was
  // written.
  bool Insert(const QString& table, const Params& values, const QString& note, const QString& line,
              const std::function<void(const DbError& refusal)>& tell = {});

  // Runs a write that the database may refuse. A refusal is shown with `tell`, when there is one,
  // and counted as left out; the run goes on with what follows. True when it was written.
  bool Write(const std::function<void()>& write,
             const std::function<void(const DbError& refusal)>& tell = {});

 private:
  // A row written: counted, and its line and step in the progress window.
  void Shown(const QString& line);

  const SheetImport& import_;
  const QDate started_in_;
  QDate open_month_;  // As the batch read it.
  bool month_held_ = false;
  int batch_ = 0;
  int written_ = 0;
  // The statement of the last Insert, and the table and columns it was made for.
  QString insert_table_;
  QStringList insert_columns_;
  QString insert_sql_;
  int left_out_ = 0;
  // In the order in which their headings were first told.
  std::vector<std::pair<QString, ToldRecords>> told_;
};

// Asks for the file of an import in the folder of the last one, and remembers the folder of the
// one chosen. Empty when the user cancels. Checks first that the user may import: that he may add
// or change what the imports write, not only look.
QString ChooseImportFile(const ImportFolder& folder, OpenFilter filter);

using RecordImport = std::function<void(const SheetRecord& record, ImportRun& run)>;

// Asks for the workbook, in the folder of the last one, and passes each record to `import`. A
// record is written whole with its audit rows, or not at all: one whose writing the database
// refuses is undone and counted as left out. A cell that cannot be read stops the run there with
// an Error, and the records before it are committed. Nothing happens when the user cancels the
// choice of file.
void ImportSpreadsheet(const SheetImport& import, const RecordImport& each);

}  // namespace meldrux
