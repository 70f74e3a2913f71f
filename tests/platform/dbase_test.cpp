#include "platform/formats/dbase.h"
#include "platform/host/error.h"
#include "platform/host/files.h"
#include "support/dbf_reader.h"
#include "support/test.h"

namespace meldrux {
namespace {

using Field = DbaseField;

DbaseTable Sample() {
  DbaseTable table({{"id", Field::Text, 3}, {"born", Field::Date}, {"sum", Field::Number, 7, 2}});
  table.AddRecord({"Ēriks Ņikitins", QDate(1980, 1, 31), -12.5});
  table.AddRecord({"", QVariant(), 1234.567});
  return table;
}

TEST(Dbase, WritesHeaderDescriptorsAndRecordsByteForByte) {
  QByteArray expected("\x03\x7d\x03\x14\x02\x00\x00\x00\x81\x00\x13\x00", 12);
  expected += QByteArray(17, '\0') + "\xCC" + QByteArray(2, '\0');
  expected += QByteArray("ID\0\0\0\0\0\0\0\0\0C\0\0\0\0\x03\0", 18) + QByteArray(14, '\0');
  expected += QByteArray("BORN\0\0\0\0\0\0\0D\0\0\0\0\x08\0", 18) + QByteArray(14, '\0');
  expected += QByteArray("SUM\0\0\0\0\0\0\0\0N\0\0\0\0\x07\x02", 18) + QByteArray(14, '\0');
  expected += "\x0D";
  expected +=
      " \xC7"
      "ri19800131 -12.50";  // Ē is C7 in the Baltic code page
  expected += "            1234.57";
  expected += "\x1A";
  EXPECT_EQ(Sample().Bytes(QDate(2025, 3, 20)), expected);
}

TEST(Dbase, RefusesANumberThatDoesNotFit) {
  DbaseTable table({{"SUM", Field::Number, 5, 2}});
  EXPECT_THROW(table.AddRecord({1000.0}), Error);
}

TEST(Dbase, IsReadByAnotherProgram) {
  PrivateFolder folder;
  WriteWholeFile(folder.File("t.dbf"), Sample().Bytes(QDate(2025, 3, 20)));
  EXPECT_THAT(ReadWithDbfread(folder.File("t.dbf")),
              testing::ElementsAre("ID|BORN|SUM", "Ēri|1980-01-31|-12.5", "|None|1234.57"));
}

}  // namespace
}  // namespace meldrux
