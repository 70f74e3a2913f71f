#include "core/excel_export.h"

#include "platform/db/database.h"
#include "platform/host/error.h"
#include "support/ordinary_user.h"
#include "support/readers.h"
#include "support/test.h"

namespace meldrux {
namespace {

using ExcelExport = Test;

void WriteOneRow(TExcelExport& writer) {
  writer.AddColumn("Nr", XlsType::Text);
  writer.WriteRow();
}

TEST_F(ExcelExport, WritesTypedColumnsUnderCleanedNamesAndGoesOnAfterABadRow) {
  TExcelExport writer("Saraksts.XLS");
  writer.AddColumn("Vārds_Uzvārds", XlsType::Text);
  writer.AddColumn("Summa (EUR) %", XlsType::Float);
  writer.AddColumn("A&B", XlsType::Integer);
  writer.AddColumn("No", XlsType::Date);
  writer.AddColumn("Teksts", XlsType::LongText);
  const QString text(300, u'ā');
  writer.SetValue("vārds uzvārds", text);
  writer.SetValue("Teksts", text);
  writer.SetValue("Summa (EUR) %", "12,5");
  writer.SetValue("No", "01.03.2024");
  writer.SetValue("Cita", "x");
  writer.WriteRow();
  writer.SetValue("A&B", "daudz");
  user.Expect("Kļūda ievietojot XLSX failā !");
  writer.WriteRow();
  writer.SetValue("Summa (EUR) %", "-0.25");
  writer.SetValue("A&B", 3);
  writer.WriteRowToSheet("");
  writer.SetValue("Summa (EUR) %", 0.1 + 0.2 - 0.3);  // what a sum of cents may leave over
  writer.WriteRow();

  EXPECT_FALSE(writer.Close());
  EXPECT_TRUE(writer.Path().startsWith(UserDataFolder()));
  EXPECT_EQ(WorkbookLines(writer.Path()),
            QStringList({"Sheet1", "'VĀRDS_UZVĀRDS'|'SUMMA__EUR__PROC'|'AANDB'|'NO'|'TEKSTS'",
                         "'" + text.left(255) + "'|12.5|0|'01.03.2024'|'" + text + "'",
                         "|-0.25|3||", "|0|0||"}));
}

TEST_F(ExcelExport, LeavesNoFileWithoutRowsOrWhenCutShort) {
  const QString path = folder.File("a.xlsx");
  TExcelExport whole(path);
  WriteOneRow(whole);
  EXPECT_TRUE(whole.Close());
  EXPECT_FALSE(TExcelExport(path).Close());
  EXPECT_FALSE(QFile::exists(path));

  ErrorOf([&] {
    TExcelExport writer(path);
    WriteOneRow(writer);
    throw Error("Pārtraukts");
  });
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ExcelExport, SaysOnceThatTheFileCannotBeMadeAndLeavesADatabaseAtItsPath) {
  QDir(folder.Path()).mkdir("taken.xlsx");
  Database database;
  database.Create({.path = folder.File("pay.xlsx"), .forced_writes = false});
  database.Disconnect();
  const QByteArray before = ReadWholeFile(folder.File("pay.xlsx"));
  for (const char* name : {"taken.xlsx", "none/a.xlsx", "pay.xlsx"}) {
    user.Expect("Kļūda veidojot XLS failu !");
    TExcelExport writer(folder.File(name));
    WriteOneRow(writer);
    writer.WriteRow();
    EXPECT_FALSE(writer.Close());
  }
  EXPECT_TRUE(ReadWholeFile(folder.File("pay.xlsx")) == before);
}

TEST_F(ExcelExport, ReplacesAnOldWorkbookKeepingItsPermissionsAndLeavesOneItMayNot) {
  const AsAnOrdinaryUser ordinary;
  ASSERT_TRUE(ordinary.Holds());
  const QString path = folder.File("privats.xlsx");
  WriteWholeFile(path, "old");
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
  TExcelExport writer(path);
  // Until the new one is whole, the old file is there as it was.
  EXPECT_EQ(ReadWholeFile(path), "old");
  writer.AddColumn("Nr", XlsType::Text);
  writer.SetValue("Nr", "1");
  writer.WriteRow();
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ(WorkbookLines(path), QStringList({"Sheet1", "'NR'", "'1'"}));
  EXPECT_EQ(QFileInfo(path).permissions(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

  // Made read-only, it is not replaced, nor removed by a writer that has no row for it.
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
  const QByteArray before = ReadWholeFile(path);
  for (const bool with_row : {true, false}) {
    user.Expect("Kļūda veidojot XLS failu !");
    TExcelExport refused(path);
    if (with_row) WriteOneRow(refused);
    EXPECT_FALSE(refused.Close());
    EXPECT_TRUE(ReadWholeFile(path) == before);
  }
}

}  // namespace
}  // namespace meldrux
