#include "userreports/result_export.h"

#include "platform/formats/workbook.h"

namespace meldrux {
namespace {

constexpr int kLongestCell = 255;
constexpr int kRowsASheet = 65000;

void WriteTitles(Workbook& book, const QStringList& titles) {
  for (int column = 0; column < titles.size(); ++column) book.Set(0, column, titles[column]);
}

// Amounts and dates keep their type, so that the workbook can sum and sort them; a text stays a
// text, however much it looks like a number: a personal code, an account.
QVariant CellValue(const Row& row, int column) {
  const QVariant value = row.Values().value(column);
  if (!value.isValid() || column >= row.Layout().Count()) return value;
  switch (row.Layout()[column].type) {
    case ColumnType::Integer:
    case ColumnType::Number:
      return value.toDouble();
    case ColumnType::Date:
      return value.toDate();
    default:
      return ValueText(value).left(kLongestCell);
  }
}

}  // namespace

Workbook ResultWorkbook(const QStringList& titles, const Rows& rows) {
  Workbook book;
  WriteTitles(book, titles);
  int row_in_sheet = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Record 65,000 and every 65,000th after it begin a sheet.
    if ((i + 1) % kRowsASheet == 0) {
      book.AddSheet();
      WriteTitles(book, titles);
      row_in_sheet = 0;
    }
    ++row_in_sheet;
    for (int column = 0; column < titles.size(); ++column) {
      book.Set(row_in_sheet, column, CellValue(rows[i], column));
    }
  }
  return book;
}

void SaveResultWorkbook(const QString& path, const QStringList& titles, const Rows& rows) {
  ResultWorkbook(titles, rows).Save(path);
}

}  // namespace meldrux
