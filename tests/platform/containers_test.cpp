#include "platform/formats/workbook.h"
#include "platform/formats/zip.h"
#include "support/readers.h"
#include "support/test.h"

namespace meldrux {
namespace {

using Containers = Test;

TEST_F(Containers, AWorkbookHasRealNumbersAndDatesAndNoFormulas) {
  Workbook workbook("Algas 03/2024: ļoti garš atskaites nosaukums");
  workbook.Set(0, 0, "=1+1", {.bold = true});
  workbook.Set(0, 2, "007");
  workbook.Set(1, 0, "Bērziņa");
  workbook.Set(1, 1, 1234.5, {.decimals = 2});
  workbook.Set(1, 2, QDate(2024, 2, 29));
  workbook.Save(folder.File("a.xlsx"));
  EXPECT_EQ(WorkbookLines(folder.File("a.xlsx")),
            QStringList({"Algas 03 2024 ļoti garš atskait", "'=1+1'||'007'",
                         "'Bērziņa'|1234.5|2024-02-29"}));
  EXPECT_NE(ErrorOf([&] { workbook.Save(folder.File("none/a.xlsx")); }), "");
}

TEST_F(Containers, AnArchiveIsReplacedWholeOrNotAtAll) {
  const QString archive = folder.File("arhīvs.zip");
  const QString file = folder.File("meldrux.gbk");
  WriteWholeFile(archive, "not an archive");
  WriteWholeFile(file, "dati");
  ZipFiles(archive, {file});

  for (const QStringList& files : {QStringList{file, folder.File("missing")}, QStringList{}}) {
    EXPECT_NE(ErrorOf([&] { ZipFiles(archive, files); }), "");
  }
  EXPECT_NE(ErrorOf([&] { ZipFiles(folder.File("none/a.zip"), {file}); }), "");
  EXPECT_EQ(OutputOf("unzip", {"-Z1", archive}), "meldrux.gbk\n");
  EXPECT_EQ(OutputOf("unzip", {"-p", archive}), "dati");
}

}  // namespace
}  // namespace meldrux
