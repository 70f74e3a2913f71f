#pragma once

#include <QDate>
#include <QString>
#include <vector>

// Reads what a spreadsheet program saved: the binary workbook of the older versions (.xls) and the
// Office Open XML one (.xlsx). Which of the two a file is, its content says, not its name.

namespace meldrux {

struct SheetCell {
  enum class Kind { Empty, Text, Number, Date };

  Kind kind = Kind::Empty;
  QString text;       // Of a text.
  double number = 0;  // Of a number; of a date, its serial day.
  QDate date;         // Of a date.
};

// A cell of a formula is its stored result: the workbook's program saved the value beside the
// formula, and that is what the user saw.
struct SheetRows {
  QString name;
  // As in the sheet, from its first row on; a row is as long as its last cell that was written.
  std::vector<std::vector<SheetCell>> rows;
  // Columns up to the last one that holds a cell in any row.
  int width = 0;
};

// The first sheet of the workbook, in the workbook's own order. Throws an Error when the file
// cannot be read or is no workbook.
SheetRows ReadFirstSheet(const QString& path);

// Both kinds of workbook count days from the same day; a date's day in the 1904 system is moved to
// it.
QDate DateOfSerial(double serial);

}  // namespace meldrux
