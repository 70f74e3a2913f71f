#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/error.h"

// What the readers of the two kinds of workbook share: the cells and rows of a sheet as they are
// read, the limits of what a workbook may hold, and the rules by which a cell is typed and placed.

namespace meldrux {

// A cell holds no text of its own: a text is kept once among the sheet's texts (SheetTexts), and
// the cell says where. A sheet at the most cells a workbook may hold, a text in each, so takes a
// few tens of bytes a cell, not a string and its block apiece.
struct SheetCell {
  enum class Kind : quint8 {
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

  double number = 0;  // Of a number; of a date, its serial day; of a text that reads as one, it.
  QDate date;         // Of a date.
  int column = 0;     // From 0.
  // Of a text, and of an error its name ("#DIV/0!"): where the sheet's texts keep it, and how long
  // it is when it is the cell's own.
  quint32 text = 0;
  quint16 text_length = 0;
  Kind kind = Kind::Empty;
  // Whether the text is one of the workbook's shared strings, which many cells may show.
  bool shared_text = false;
  // Of a text, found when it is read, as every import asks them of a cell again and again: whether
  // it holds blanks only, or nothing, and whether it reads as a number (then held in `number`).
  bool blank = false;
  bool reads_as_number = false;
};

// The texts of a sheet's cells. A shared string is kept once, however many cells show it, and
// given whole; the cells' own texts lie one after another in large blocks.
class SheetTexts {
 public:
  // The text of a text or error cell; empty for any other.
  QString Of(const SheetCell& cell) const;
  // Its length, without making it.
  qsizetype Length(const SheetCell& cell) const {
    return cell.shared_text ? shared_[cell.text].size() : cell.text_length;
  }

  // A cell of the text, which is looked at here once: a cell of a shared string is copied for
  // every cell that shows it.
  SheetCell SharedCell(QString text);
  SheetCell OwnCell(QStringView text, SheetCell::Kind kind = SheetCell::Kind::Text);

 private:
  std::vector<QString> shared_;
  // Each reserved whole when begun, so that keeping a text never copies those before it.
  std::vector<std::u16string> blocks_;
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
  // The texts of the cells; they stay as long as any holder of the cells wants them.
  std::shared_ptr<SheetTexts> texts = std::make_shared<SheetTexts>();

  QString Text(const SheetCell& cell) const { return texts->Of(cell); }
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
// A text of a cell: the format's own length.
constexpr qsizetype kTextCharacters = 32'767;
// The characters of all the texts a workbook keeps, its table of shared strings and the cells'
// own texts together.
constexpr qint64 kWorkbookCharacters = 20'000'000;
// The cells a sheet writes, empty ones and those written again included.
constexpr qint64 kSheetCells = 1'500'000;
// A run of text, or a piece of markup, within a part of an .xlsx package: the XML reader holds
// each whole before it gives any of it.
constexpr qint64 kXmlRunBytes = 1LL << 20;
// The namespaces declared for an element and all those around it: the XML reader looks each
// prefixed name up among all of them. A sheet declares some ten, on its first element.
constexpr int kXmlNamespaces = 100;
// The entries of an .xlsx package: a workbook has some ten parts and a few more for each sheet.
constexpr qint64 kPackageEntries = 10'000;
// The name of an entry of such a package, in bytes: "xl/worksheets/sheet1.xml".
constexpr qint64 kEntryNameBytes = 1'024;
// The relationships of one part: the book has one for each sheet and a few more. The Id, Type and
// Target of each are bytes as many as an entry's name at most: a longer target names no part.
constexpr qint64 kRelationships = 10'000;
// A sheet's name, and the code of a number format: spreadsheet programs write at most 31 and 255
// characters.
constexpr qsizetype kNameCharacters = 512;
// The number formats of a workbook's own: some tens in a workbook, a few hundred at most.
constexpr qint64 kNumberFormats = 10'000;
// The cell styles of a workbook, in either format: spreadsheet programs keep fewer than 65,536.
constexpr qint64 kCellStyles = 65'536;
// The entries of the directory of an .xls file: a workbook has some five streams, and a few more
// for each object it embeds.
constexpr qint64 kDocumentEntries = 10'000;
// The grids of the two formats.
constexpr int kXlsxColumns = 16'384;
constexpr int kXlsxRows = 1'048'576;
constexpr int kXlsColumns = 256;
constexpr int kXlsRows = 65'536;
}  // namespace workbook_limits

// Both kinds of workbook count days from the same day; a date's day in the 1904 system is moved to
// it. No date for a day before the first or after 31.12.9999.
QDate DateOfSerial(double serial);

namespace workbook {

// Whether a number format shows a date. `code` is the format's text, empty for a built-in one.
bool IsDateFormat(int format_id, const QString& code);

// A cell of a number with this format: a date when the format shows one.
SheetCell NumberCell(double value, bool is_date, bool from_1904);

// A sheet as a reader of either format fills it, cell by cell and text by text; it refuses, with
// the file's name, a sheet of more cells or a workbook of more text than a workbook may hold.
class SheetReading {
 public:
  explicit SheetReading(const QString& path) : path_(path) {}

  // Puts the cell into its row (from 0), in place of one written there before. An empty cell
  // counts in the width alone.
  void PlaceCell(int row, SheetCell cell);

  // Refuses a text, as it grows, once it is longer than any text of a workbook can be.
  void CheckTextLength(qsizetype length) const;
  // A text the workbook keeps, in its table of shared strings or in a cell of its own: refused
  // when it is too long, or when it brings the workbook's texts beyond their total.
  void KeepText(const QString& text);
  // A cell of such a text, kept among the sheet's texts: a string of the table of shared strings,
  // whose cell is copied for every cell that shows it, or a cell's own text or error name.
  SheetCell SharedText(QString text);
  SheetCell OwnText(const QString& text, SheetCell::Kind kind = SheetCell::Kind::Text);

  // The cells of each row in the order of their columns, once all are placed.
  SheetRows Finish();

  SheetRows sheet;

 private:
  const QString path_;
  qint64 cells_ = 0;
  qint64 characters_ = 0;
  // Rows to which a cell came left of the last, and not in a place written before: they are put
  // in order once the sheet is read.
  std::vector<bool> unordered_;
};

// Why a text is refused as too long.
QString TextTooLong();

// A workbook of a number format whose code is longer than any a spreadsheet program writes.
Error FormatTooLong(const QString& path);

// "B7", for the row and the column from 0.
QString CellName(int row, int column);

// Why a cell at that address cannot be in a sheet of that many columns and rows.
QString OutsideTheGrid(const QString& cell, int columns, int rows);

}  // namespace workbook
}  // namespace meldrux
