#include "import/sheet.h"
#include "platform/host/error.h"
#include "support/test.h"
#include "support/workbooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace meldrux {
namespace {

// A row of the sheet, its cells from column A on.
std::vector<SheetCell> Row(std::vector<SheetCell> cells) {
  for (size_t column = 0; column < cells.size(); ++column) cells[column].column = int(column);
  return cells;
}

SheetCell Whole(double value) {
  return workbook::NumberCell(value, /*is_date=*/false, /*from_1904=*/false);
}

// Each text is read the same way from a workbook of either kind: in an .xlsx as a shared string,
// in an .xls as a cell's own text.
class SheetTexts : public testing::TestWithParam<WorkbookKind> {};

TEST_P(SheetTexts, ReadAsTheImportsReadThem) {
  struct Case {
    QString text;
    bool empty;
    std::optional<double> number;
  };
  const QString long_number = QString("1") + QString(99, u' ') + "2";
  const Case cases[] = {
      {"   ", true, std::nullopt},
      {QString(QChar(0xa0)) + "\t ", true, std::nullopt},
      {"1 234,50", false, 1234.5},
      {" -7.25 ", false, -7.25},
      {"12a", false, std::nullopt},
      // A hundred characters may still be a number, one more is none.
      {long_number.left(99) + "2", false, 12},
      {long_number, false, std::nullopt},
  };
  WorkbookRows rows = {{"Kods", "Teksts"}};
  for (const Case& each : cases) rows.push_back({int(rows.size()), each.text});
  PrivateFolder folder;
  const QString path = folder.File(GetParam() == WorkbookKind::Xls ? "texts.xls" : "texts.xlsx");
  WriteWorkbook(path, GetParam(), rows);

  const ImportSheet sheet = ImportSheet::Read(path);
  const auto& records = sheet.Records();
  ASSERT_EQ(records.size(), std::size(cases));
  for (size_t i = 0; i < records.size(); ++i) {
    const SheetRecord& record = records[i];
    const Case& each = cases[i];
    SCOPED_TRACE(each.text.toStdString());
    EXPECT_EQ(record.Text(1), each.text);
    EXPECT_EQ(record.IsEmpty(1), each.empty);
    EXPECT_EQ(record.IsNumber(1), each.number.has_value());
    if (each.number) {
      EXPECT_DOUBLE_EQ(record.Number(1), *each.number);
    } else {
      // A blank text is not an empty cell: what asks for a number asks of the cell's emptiness
      // first.
      EXPECT_THROW(record.Number(1), Error);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothKinds, SheetTexts,
                         testing::Values(WorkbookKind::Xls, WorkbookKind::Xlsx));

TEST(ImportSheet, LeavesOutRowsOfBlanksAndSortsTextsThatReadAsNumbersByValue) {
  SheetRows rows;
  rows.width = 2;
  const auto text = [&](const QString& value) { return rows.texts->OwnCell(value); };
  rows.rows = {
      Row({text("Kods")}),
      Row({text(" 1 000 "), text("a")}),
      Row({text("    "), text(" ")}),
      Row({Whole(20), text("b")}),
      Row({text("x"), text("c")}),
      Row({text("3"), text("d")}),
      Row({SheetCell{}, text("e")}),
  };
  QStringList order;
  const ImportSheet sheet(std::move(rows));
  for (const SheetRecord& record : sheet.Records()) order << record.Text(1);
  // What is no number first, in the sheet's order; then the numbers by value.
  EXPECT_EQ(order, QStringList({"c", "e", "d", "b", "a"}));
}

// A large sheet of long texts shared by many cells, and keys that read as numbers only between
// blanks: each cell answers as its text reads.
TEST(ImportSheet, AnswersEachCellOfALargeSheetOfSharedTexts) {
  constexpr int kRows = 20'000;
  constexpr int kCells = 40;

  std::vector<int> keys(kRows);
  std::iota(keys.begin(), keys.end(), 1);
  std::shuffle(keys.begin(), keys.end(), std::mt19937(45));

  SheetRows rows;
  rows.width = 1 + 2 * kCells;
  // Two shared strings, each shown by a cell of every other column.
  const SheetCell blanks = rows.texts->SharedCell(QString(workbook_limits::kTextCharacters, u' '));
  const SheetCell zeros = rows.texts->SharedCell(QString("0 ").repeated(50));
  rows.rows.push_back(Row({rows.texts->OwnCell(u"Kods")}));
  for (const int key : keys) {
    // The key's digits between blanks, a hundred characters in all.
    std::vector<SheetCell> cells = {
        rows.texts->OwnCell(QString::number(key).split(QString()).join(u' ').leftJustified(100))};
    for (int i = 0; i < kCells; ++i) {
      cells.push_back(blanks);
      cells.push_back(zeros);
    }
    rows.rows.push_back(Row(std::move(cells)));
  }
  const ImportSheet sheet(std::move(rows));
  ASSERT_EQ(sheet.Records().size(), size_t(kRows));
  int expected_key = 1;
  for (const SheetRecord& record : sheet.Records()) {
    ASSERT_EQ(record.Number(0), expected_key++);
    for (int position = 1; position < 1 + 2 * kCells; ++position) {
      ASSERT_EQ(record.IsEmpty(position), position % 2 == 1);
      if (record.IsNumber(position)) {
        ASSERT_EQ(record.Number(position), 0);
      }
    }
  }
}

}  // namespace
}  // namespace meldrux
