#pragma once

#include <QStringList>
#include <map>
#include <vector>

#include "core/worktime/rebuild_timesheets.h"
#include "core/worktime/work_calendar.h"
#include "platform/db/record.h"
#include "platform/formats/text.h"
#include "platform/host/error.h"

// Time sheets that a time clock or another system delivers: a month's days of each employee, found
// by his tab number. In the open month each becomes his time-sheet event of the month, in place of
// the one he had; in a closed month only the day strings of his archive row change.

namespace meldrux {

// The hours that such a file gives beside the days.
struct SheetHours {
  double night = 0;
  double holidays = 0;  // When the file gives none, they are counted from the days.
  double overtime = 0;
  bool holidays_given = false;
};

// One run's reading of the month, and its writes. Nothing here commits. Made with the open month
// held (see HoldMonthForEntry), so that what it reads of the month is as it stays until the commit.
//
// A sheet given is kept until `Flush`, and each employee's is written then once: a file that gives
// one employee on many lines would otherwise take out and enter his sheet again for each, every
// time past all the sheets it took out before, in the same transaction.
class TimeSheetWriter {
 public:
  explicit TimeSheetWriter(QDate month);

  QDate Month() const { return month_.from; }
  int Days() const { return month_.Days(); }
  bool MonthIsClosed() const { return archive_month_ != 0; }
  WorkCalendar& Calendar() { return calendar_; }

  // The employee with that tab number, 0 when there is none. Of several, the one entered first.
  int EmployeeOf(int tab_number) const;
  // His day string of the month as it stands, with what this run has written; empty when none.
  DayString Existing(int employee) const;
  // The days that his absences and trips of the month take, those only asked for over the web left
  // out; read once a run, not at every day of every line.
  const std::vector<MarkedDays>& AbsencesOf(int employee) const;

  // His sheet of the month is to be this one; a later one for him takes its place.
  void Write(int employee, const TimeSheet& sheet, const SheetHours& hours);
  // Writes the sheets given, each employee's once, in the order he first came, each after his row
  // is held (see HoldEmployeeForEntry).
  void Flush();
  // Those whose pay of the open month was closed when their sheet was written: it is not
  // calculated again, and the user is to be told.
  const ToldRecords& ClosedPay() const { return closed_pay_; }

 private:
  struct Given {
    int employee = 0;
    TimeSheet sheet;
    SheetHours hours;
  };
  void Store(const Given& given);

  Period month_;
  int archive_month_ = 0;
  WorkCalendar calendar_;
  std::map<int, int> employees_;  // by tab number
  std::map<int, DayString> existing_;
  std::map<int, std::vector<MarkedDays>> absences_;
  std::vector<Given> given_;
  std::map<int, size_t> given_at_;  // by employee, into `given_`
  ToldRecords closed_pay_;
};

// A file the import cannot take; its message says why.
class FileRefused : public Error {
 public:
  using Error::Error;
};

// A day as a CSV time sheet writes it: "8", "8:30", a two-letter absence such as "AT", or nothing
// (outside employment). What is none of these is a day off.
SheetDay CsvDayCell(QString cell);

// A semicolon-separated file, a line an employee and a column a day, for `month` (open or closed).
// One transaction: all of it, or nothing when it throws. `started_in` is the open month as the
// program showed it when the file was chosen (by default, as it shows it now): once another user
// has closed that month the file is refused whole, as it is when a header cell is past the bounds.
// Those whose closed pay stays as it was are told of in one box.
void ImportCsvTimeSheets(const QByteArray& file, QDate month, QDate started_in = {});

struct DbaseImportResult {
  bool empty = false;  // "Fails tukšs!!"
  int written = 0;
};

// A dBASE table of the open month, a record an employee: `tabeles`, N1, N2 ... in day codes,
// `nakts_st` and `virsst`, read from `file`, the bytes of the file at `path`. A table without one
// of those three is refused before anything is written. One transaction, its start's audit row with
// it, refused whole as above once the open month is no longer `started_in`.
DbaseImportResult ImportDbaseTimeSheets(const QString& path, const QByteArray& file,
                                        QDate started_in = {});

}  // namespace meldrux
