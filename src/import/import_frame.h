#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "core/file_dialogs.h"
#include "import/sheet.h"
#include "platform/db/db_error.h"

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
  // Where a record may write many rows, what it writes at most, and the most that a sheet may
  // write: a sheet of more is refused before anything is written, as one of too many records is.
  std::function<int(const SheetRecord& record)> writes;
  qsizetype most_writes = 0;
  QString writes_what;  // The rows the message names: "… vairāk nekā 250000 izmaksu rindu".
  // For an import that writes employees' months: the open month as the program showed it when the
  // import started. Each transaction of records holds the month first (see HoldMonthForEntry), so
  // that once another user has closed it the run stops there with MonthClosedForEntry, and what it
  // committed before, which that closing counted, stays.
  QDate entered_for;
};

// What the rows of a run report.
class ImportRun {
 public:
  explicit ImportRun(const SheetImport& import) : import_(import) {}

  // Something written: its audit row, and its line and step in the progress window. In the
  // record's own transaction.
  void Written(const QString& note, const QString& line);
  // An audit row alone.
  void Note(const QString& note);
  // A record, or part of one, that the database refused or that matched nobody; the run goes on
  // and its end says how many there were.
  void LeftOut(int count = 1) { left_out_ += count; }
  int LeftOutCount() const { return left_out_; }

  // Runs a write that the database may refuse. A refusal is shown with `tell`, when there is one,
  // and counted as left out; the run goes on with what follows. True when it was written.
  bool Write(const std::function<void()>& write,
             const std::function<void(const DbError& refusal)>& tell = {});

 private:
  const SheetImport& import_;
  int left_out_ = 0;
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
