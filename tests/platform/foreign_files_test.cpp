#include "platform/formats/dbase.h"
#include "platform/formats/text_file.h"
#include "platform/formats/windows1257.h"
#include "platform/host/error.h"
#include "support/test.h"

namespace meldrux {
namespace {

TEST(ForeignText, TellsItsEncodingAndItsLineEnds) {
  const QString text = "Tabeles nr;Vārds\r\n17;Ņina\r18;Čaks\n";
  const QStringList expected = {"Tabeles nr;Vārds", "17;Ņina", "18;Čaks"};
  QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
  const struct {
    const char* as;
    QByteArray bytes;
  } cases[] = {
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + text.toUtf8()},
      {"UTF-8 without one", text.toUtf8()},
      {"UTF-16 with a mark", utf16(text)},
      {"Windows-1257", ToWindows1257(text)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.as);
    EXPECT_EQ(ForeignTextLines(c.bytes), expected);
  }
  EXPECT_EQ(ForeignTextLines(""), QStringList());
  EXPECT_EQ(ForeignTextLines("a\r\n\r\nb"), QStringList({"a", "", "b"}));
}

TEST(DbaseRecords, ReadsFieldsByNameInAnyCaseAndSkipsDeletedRecords) {
  DbaseTable written({{"Tabeles", DbaseField::Number, 5},
                      {"N1", DbaseField::Number, 3},
                      {"vards", DbaseField::Text, 10}});
  written.AddRecord({17, 38, "Ņina"});
  written.AddRecord({18, 4, "Čaks"});
  written.AddRecord({19, QVariant(), ""});
  QByteArray bytes = written.Bytes(QDate(2024, 3, 1));
  const int header_length = 32 + 3 * 32 + 1;
  bytes[header_length + 19] = '*';  // the second record, deleted

  const DbaseRecords table = DbaseRecords::Parse(bytes);
  ASSERT_EQ(table.RecordCount(), 2);
  EXPECT_EQ(table.Text(0, "TABELES"), "17");
  EXPECT_EQ(table.Text(0, "n1"), "38");
  EXPECT_EQ(table.Text(0, "Vards"), "Ņina");
  EXPECT_EQ(table.Text(1, "tabeles"), "19");
  EXPECT_EQ(table.Text(1, "N1"), "");
  EXPECT_FALSE(table.HasField("N2"));
  EXPECT_THROW(table.Text(0, "nakts_st"), Error);
  EXPECT_THROW(DbaseRecords::Parse("not a table"), Error);
}

}  // namespace
}  // namespace meldrux
