#include "platform/formats/workbook.h"
#include "platform/formats/zip.h"
#include "support/readers.h"
#include "support/test.h"

#include <QFileInfo>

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

// Rewrites an archive's end record into the form of an archive of 4 GB or more, claiming as many
// entries as given.
constexpr char kLargeForm[] = R"py(
import struct, sys
path, entries = sys.argv[1], int(sys.argv[2])
data = open(path, 'rb').read()
end = data.rindex(b'PK\x05\x06')
count, size, at = struct.unpack('<10xHII', data[end:end + 20])
large = struct.pack('<IQHHIIQQQQ', 0x06064B50, 44, 45, 45, 0, 0, entries, entries, size, at)
locator = struct.pack('<IIQI', 0x07064B50, 0, end, 1)
last = struct.pack('<IHHHHIIH', 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
open(path, 'wb').write(data[:end] + large + locator + last)
)py";

// An archive's entries are listed from its directory only when it claims no more than asked: the
// backup looks whether a file is an archive of its own, of one entry, and a file of a million
// entries took seconds and hundreds of megabytes to list.
TEST_F(Containers, AnArchiveIsListedOnlyWhenItClaimsNoMoreEntriesThanAsked) {
  const QString file = folder.File("meldrux.gbk");
  WriteWholeFile(file, "dati");
  const QString ours = folder.File("ours.zip");
  ZipFiles(ours, {file});
  const QString large = folder.File("large.zip");
  QFile::copy(ours, large);
  OutputOf("/usr/bin/python3", {"-c", kLargeForm, large, "1"});
  const QString million = folder.File("million.zip");
  QFile::copy(ours, million);
  OutputOf("/usr/bin/python3", {"-c", kLargeForm, million, "1000000"});
  const QString two = folder.File("two.zip");
  ZipFiles(two, {file, ours});
  const QString text = folder.File("text.zip");
  WriteWholeFile(text, "not an archive");
  const QString pipe = folder.File("pipe.zip");
  ASSERT_EQ(OutputOf("mkfifo", {pipe}), "");

  struct {
    QString path;
    int most;
    QStringList names;
  } cases[] = {
      {ours, 1, {"meldrux.gbk"}},
      {large, 1, {"meldrux.gbk"}},
      {million, 1, {}},
      {million, 2, {}},
      {two, 1, {}},
      {two, 2, {"meldrux.gbk", "ours.zip"}},
      {text, 1, {}},
      {pipe, 1, {}},
      {folder.Path(), 1, {}},
      {folder.File("missing.zip"), 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(
        QString("%1, at most %2").arg(QFileInfo(c.path).fileName()).arg(c.most).toStdString());
    EXPECT_EQ(ZipEntryNames(c.path, c.most), c.names);
  }
}

}  // namespace
}  // namespace meldrux
