#include "platform/formats/workbook_reader.h"
#include "platform/host/error.h"
#include "platform/host/files.h"
#include "support/workbooks.h"

#include <gtest/gtest.h>

namespace meldrux {
namespace {

using Kind = SheetCell::Kind;

// What a cell reads as, to compare in one line: 'text', a number, a date, or nothing.
QString Shown(const SheetCell& cell) {
  switch (cell.kind) {
    case Kind::Text:
      return "'" + cell.text + "'";
    case Kind::Number:
      return QString::number(cell.number, 'g', 15);
    case Kind::Date:
      return cell.date.toString(Qt::ISODate);
    case Kind::Empty:
      return "";
  }
  return "?";
}

QStringList Lines(const SheetRows& sheet) {
  QStringList lines;
  for (const auto& row : sheet.rows) {
    QStringList cells;
    for (const SheetCell& cell : row) cells << Shown(cell);
    lines << cells.join(u'|');
  }
  return lines;
}

class WorkbookReader : public testing::TestWithParam<WorkbookKind> {
 protected:
  QString Write(const WorkbookRows& rows, const WorkbookRows& second = {}) {
    const QString path = folder.File(GetParam() == WorkbookKind::Xls ? "book.xls" : "book.xlsx");
    WriteWorkbook(path, GetParam(), rows, second);
    return path;
  }

  PrivateFolder folder;
};

TEST_P(WorkbookReader, ReadsTheFirstSheetCellByCell) {
  const QVariant formula = QVariant::fromValue(FormulaCell{"100+50", 150});
  const QVariant text_formula = QVariant::fromValue(FormulaCell{"LOWER(\"ĀBOLS\")", 0, "āBOLS"});
  const SheetRows sheet = ReadFirstSheet(Write(
      {
          {"Tab. nr.", "Vārds", "Summa", "Datums", "Formula"},
          {17, " Ēriks Ņikitins ", 1500.25, QDate(2024, 3, 25), formula, text_formula},
          {"01", QVariant(), -2},
          {},
          {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 123456789012.0},
      },
      {{"Otrā lapa"}}));
  EXPECT_EQ(sheet.name, "Lapa1");
  EXPECT_EQ(sheet.width, 6);
  EXPECT_EQ(Lines(sheet), (QStringList{
                              "'Tab. nr.'|'Vārds'|'Summa'|'Datums'|'Formula'",
                              "17|' Ēriks Ņikitins '|1500.25|2024-03-25|150|'āBOLS'",
                              "'01'||-2",
                              "",
                              "|||||123456789012",
                          }));
}

// Hundreds of texts do not fit one record of the binary workbook and go on in the next ones, which
// may cut a text in two.
TEST_P(WorkbookReader, ReadsManyLongTexts) {
  WorkbookRows rows;
  for (int i = 0; i < 600; ++i) {
    rows.push_back({QString("Darbinieks %1 ar garu vārdu un uzvārdu, kas nav īss").arg(i), i});
  }
  const SheetRows sheet = ReadFirstSheet(Write(rows));
  ASSERT_EQ(sheet.rows.size(), 600u);
  for (int i : {0, 150, 317, 599}) {
    EXPECT_EQ(sheet.rows[i][0].text,
              QString("Darbinieks %1 ar garu vārdu un uzvārdu, kas nav īss").arg(i));
    EXPECT_EQ(sheet.rows[i][1].number, i);
  }
}

INSTANTIATE_TEST_SUITE_P(BothKinds, WorkbookReader,
                         testing::Values(WorkbookKind::Xls, WorkbookKind::Xlsx),
                         [](const auto& info) {
                           return info.param == WorkbookKind::Xls ? "Xls" : "Xlsx";
                         });

TEST(WorkbookReaderErrors, SaysWhatIsWrongWithAFileThatIsNoWorkbook) {
  PrivateFolder folder;
  const QString text = folder.File("text.xls");
  WriteWholeFile(text, "Tab.nr.;Summa\n17;150\n");
  const QString cut = folder.File("cut.xlsx");
  WriteWorkbook(cut, WorkbookKind::Xlsx, {{"a"}});
  WriteWholeFile(cut, ReadWholeFile(cut).left(300));
  const QString missing = folder.File("missing.xls");
  for (const QString& path : {text, cut, missing}) {
    SCOPED_TRACE(path.toStdString());
    try {
      ReadFirstSheet(path);
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_TRUE(error.Message().startsWith("Failu " + path + " nevar nolasīt"))
          << error.Message().toStdString();
    }
  }
}

TEST(WorkbookReaderErrors, CountsDaysAsTheSpreadsheetProgramsDo) {
  EXPECT_EQ(DateOfSerial(45376), QDate(2024, 3, 25));
  EXPECT_EQ(DateOfSerial(61), QDate(1900, 3, 1));
  EXPECT_EQ(DateOfSerial(59), QDate(1900, 2, 28));
  EXPECT_EQ(DateOfSerial(1), QDate(1900, 1, 1));
}

}  // namespace
}  // namespace meldrux
