#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

#include "platform/formats/workbook_reader.h"

namespace meldrux {

// One record of an imported sheet. Its cells are addressed by position from 0 and typed one by
// one, as each import reads them. A cell that cannot be read as asked stops the import with an
// Error that names the row and the column; so does any reading of a formula saved without its
// result, or of an error value, as neither has a value to give.
class SheetRecord {
 public:
  // The cells as the row holds them, in the order of their columns.
  SheetRecord(std::vector<SheetCell> cells, int line, int width,
              std::shared_ptr<const SheetTexts> texts)
      : cells_(std::move(cells)), texts_(std::move(texts)), line_(line), width_(width) {}

  // The row of the sheet, as the user counts them from 1.
  int Line() const { return line_; }

  // Blank or nothing.
  bool IsEmpty(int position) const;
  // The text as it stands ("01" stays); a whole number without a fraction, another with the
  // decimal comma; a date as 31.12.2024; an empty cell as "".
  QString Text(int position) const;
  // The number, or a text that reads as one the Latvian way; 0 for an empty cell.
  double Number(int position) const;
  // As Number, and whole.
  int Integer(int position) const;
  // As Integer, but an empty cell is no key either.
  int Key(int position) const;
  // The date, or a text that reads as one; day zero (30.12.1899) for an empty cell.
  QDate Date(int position) const;
  // Whether the cell reads as a number.
  bool IsNumber(int position) const;

 private:
  friend class ImportSheet;

  const SheetCell& Cell(int position) const;
  // As the file holds it, even when it has no value to read.
  const SheetCell& Stored(int position) const;
  [[noreturn]] void Refuse(int position, const QString& what) const;

  std::vector<SheetCell> cells_;
  std::shared_ptr<const SheetTexts> texts_;
  int line_;
  int width_;
};

// Day zero, which an empty date cell gives.
inline QDate DayZero() { return {1899, 12, 30}; }

// The records of a workbook's first sheet as the imports take them: the first row names the
// columns and is never a record, wholly empty rows are left out, and the rest are sorted by their
// first column, stably: those that are no number first, then the numbers by value.
class ImportSheet {
 public:
  explicit ImportSheet(SheetRows rows);
  // Reads the workbook, an .xls or .xlsx file.
  static ImportSheet Read(const QString& path);

  // Leaves out the first record when that column of it is no whole number: a second line of
  // headings.
  void SkipHeading(int column = 0);

  const std::vector<SheetRecord>& Records() const { return records_; }

 private:
  std::vector<SheetRecord> records_;
};

}  // namespace meldrux
