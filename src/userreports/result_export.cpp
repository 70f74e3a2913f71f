#include "userreports/result_export.h"

#include "platform/formats/workbook.h"

namespace meldrux {
namespace {

constexpr int kLongestCell = 255;
constexpr int kRowsASheet = 65000;

void WriteTitles(Workbook& book, const QStringList& titles) {
  for (int column = 0; column < titles.size(); ++column) book.Set(0, column, titles[column]);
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
      book.Set(row_in_sheet, column, ValueText(rows[i].Values().value(column)).left(kLongestCell));
    }
  }
  return book;
}

void SaveResultWorkbook(const QString& path, const QStringList& titles, const Rows& rows) {
  ResultWorkbook(titles, rows).Save(path);
}

}  // namespace meldrux
