#pragma once

#include <QDate>
#include <QString>
#include <vector>

// Reads what a spreadsheet program saved: the binary workbook of the older versions (.xls) and the
// Office Open XML one (.xlsx). Which of the two a file is, its content says, not its name.

namespace meldrux {

struct SheetCell {
  enum class Kind {
    Empty,
    Text,
    Number,
    Date,
    // A formula saved without the value it gives, as programs that do not work formulas out save
    // them: what the user would see is not in the file.
    NoResult,
    // A formula's result, or a value, that is an error such as #DIV/0!.
    Error,
  };

  Kind kind = Kind::Empty;
  QString text;       // Of a text; of an error, its name ("#DIV/0!").
  double number = 0;  // Of a number; of a date, its serial day.
  QDate date;         // Of a date.
  int column = 0;     // From 0.
};

// A cell of a formula is its stored result: the workbook's program saved the value beside the
// formula, and that is what the user saw.
struct SheetRows {
  QString name;
  // As in the sheet, from its first row on. A row holds the cells that were written in it, in the
  // order of their columns, and nothing for the columns between them.
  std::vector<std::vector<SheetCell>> rows;
  // Columns up to the last one that holds a cell in any row.
  int width = 0;
};

// What a workbook may hold before it is refused as no workbook a person made: each is well above
// any payroll sheet, and keeps the memory that reading takes to some hundred megabytes.
namespace workbook_limits {
// Of one part of an .xlsx package, unpacked.
constexpr qint64 kPartBytes = 256LL << 20;
// How many times its packed size a part of more than a megabyte may unpack to. Sheets of a
// spreadsheet program pack some ten times; a file that unpacks a thousandfold was made to.
constexpr qint64 kPackingRatio = 100;
constexpr qint64 kRatioFromBytes = 1LL << 20;
// The different texts of a workbook.
constexpr qint64 kSharedStrings = 1'000'000;
// The elements within each other in a part of an .xlsx package. A sheet has some ten.
constexpr int kXmlDepth = 256;
// The attributes of one element of such a part. An element of a sheet has some ten.
constexpr int kXmlAttributes = 100;
// The grids of the two formats.
constexpr int kXlsxColumns = 16'384;
constexpr int kXlsxRows = 1'048'576;
constexpr int kXlsColumns = 256;
constexpr int kXlsRows = 65'536;
}  // namespace workbook_limits

// The first sheet of the workbook, in the workbook's own order. Throws an Error when the file
// cannot be read, is no workbook, or holds more than the limits above.
SheetRows ReadFirstSheet(const QString& path);

// Both kinds of workbook count days from the same day; a date's day in the 1904 system is moved to
// it. No date for a day before the first or after 31.12.9999.
QDate DateOfSerial(double serial);

}  // namespace meldrux
