#pragma once

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/employee_month_status.h"
#include "platform/formats/text_file.h"
#include "platform/host/error.h"

// The state's declaration system delivers its files as XML with one element a line. They are read
// as lines, not parsed: an element counts only with both of its tags on one line.

namespace meldrux {

// Tags and element names are of Latin letters, found among the line's bytes.
// Whether the line, without blanks and control characters around it, is just "<tag>".
bool IsTagLine(const ForeignLine& line, QByteArrayView tag);
// The same for "<element>" or "</element>".
enum class Tag { Opening, Closing };
bool IsTagLine(const ForeignLine& line, QByteArrayView element, Tag tag);
// Whether the line holds the opening tag of the element.
bool HoldsElement(const ForeignLine& line, QByteArrayView element);
// The text between the element's first opening tag and the first closing tag after it, as it
// stands; empty when the closing tag is not on the line. One longer than any good value is read
// as far as ForeignLine::Value reads it.
QString ElementValue(const ForeignLine& line, QByteArrayView element);
// A value in quotes, as a message shows it; one longer than any good value by its start.
QString Quoted(const QString& value);
// A text whose letters are UTF-8 read as the Baltic code page, made right; any other as it is.
// Either way a letter that the code page lacks becomes "?".
QString Recoded(QString value);
// yyyy-mm-dd, read by position; what follows the tenth character is not looked at. Throws an Error
// for a value that is no date: one whose year, month or day is not all digits, or of a year before
// kFirstStateFileYear.
constexpr int kFirstStateFileYear = 1900;
QDate StateFileDate(const QString& value);

// Cards by personal code, hyphens left out, read once for a run. Of two cards with one code the
// newer has it; an empty code has nobody.
class PersonalCodeIndex {
 public:
  PersonalCodeIndex();
  int FindEmployeeByPersonalCode(const QString& code) const;

 private:
  QHash<QString, int> cards_;
};

// A record of the file that cannot be taken as it stands: the whole file is refused, nothing of it
// written, and the message names the record and says why.
class RecordRefused : public Error {
 public:
  using Error::Error;
};

// The most lines that a booklet's record or a certificate may hold between its opening line and its
// closing one. A real one holds some 30, a booklet with many dependants and reliefs under 100; each
// line is looked through for every element of the record.
constexpr int kMostLinesARecord = 1000;

// Refuses, before anything is read for the import, a file in which a record (from its `opening`
// tag line to its `closing` one) holds more than kMostLinesARecord lines; `record` names it in the
// message: "slimības lapā".
void RefuseLongRecords(const QByteArray& file, QByteArrayView opening, QByteArrayView closing,
                       const QString& record);

// How many characters the columns that a file fills can keep, read from the database once. A value
// longer than its column refuses the file before any statement meets it, in the program's words.
class ColumnLengths {
 public:
  // The columns of `table`, by name in capitals.
  explicit ColumnLengths(const QString& table);
  int Of(const QString& column) const;
  // Throws RecordRefused for a value longer than the column keeps, naming it after `what`:
  // "Slimības lapas numurs "…" ir garāks par 50 rakstzīmēm, un tik garu to nevar saglabāt."
  void Check(const QString& column, const QString& value, const QString& what) const;

 private:
  QHash<QString, int> lengths_;
};

// The employees whose pay of the month is closed and whom an import has touched all the same: the
// first of them, as many as one message names, and how many more.
class ClosedPayList {
 public:
  static constexpr int kShown = ToldRecords::kShown;

  void Add(int employee);
  bool IsEmpty() const { return told_.IsEmpty(); }
  // One notice for all of them: their pay of `month` is closed and is not calculated again.
  QString Notice(QDate month) const;

 private:
  QSet<int> seen_;
  ToldRecords told_;
};

}  // namespace meldrux
