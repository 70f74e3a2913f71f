#include <QtEndian>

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
  const auto marked = [](QStringConverter::Encoding encoding, const QString& text) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return QByteArray(encoder(text));
  };
  const struct {
    const char* as;
    QByteArray bytes;
  } cases[] = {
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + text.toUtf8()},
      {"UTF-8 without one", text.toUtf8()},
      {"UTF-16 with a mark", marked(QStringConverter::Utf16LE, text)},
      {"UTF-16, its high byte first", marked(QStringConverter::Utf16BE, text)},
      {"UTF-32", marked(QStringConverter::Utf32LE, text)},
      {"Windows-1257", ToWindows1257(text)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.as);
    EXPECT_EQ(ForeignTextLines(c.bytes), expected);
  }
  EXPECT_EQ(ForeignTextLines(""), QStringList());
  EXPECT_EQ(ForeignTextLines("a\r\n\r\nb"), QStringList({"a", "", "b"}));
  // A wide file is made UTF-8 a line at a time, each in pieces: a letter of two units may fall
  // across two pieces, and bytes short of a unit at the end are a broken letter.
  const QString long_line = "x" + QString("😀").repeated(600000);
  EXPECT_EQ(ForeignTextLines(marked(QStringConverter::Utf16LE, "a\n" + long_line + "\r\n\r\n")),
            QStringList({"a", long_line, ""}));
  EXPECT_EQ(ForeignTextLines(marked(QStringConverter::Utf16LE, "a\n") + "b"),
            QStringList({"a", QString(QChar::ReplacementCharacter)}));
}

// A line of a wide file is made UTF-8 whole before it is read: one past its bound is refused,
// naming it, before it is made text; one at the bound is read. Other files are read where their
// lines lie, however long.
TEST(ForeignText, RefusesALineOfAWideFileLongerThanItsBound) {
  const qsizetype most = ForeignText::kLongestWideLine;
  for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf32BE}) {
    SCOPED_TRACE(int(encoding));
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    const QByteArray longest = encoder("a\r\n" + QString(most, u'x') + "\r\nb");
    qsizetype longest_read = 0;
    ForeignText(longest).ForEachLine([&](const ForeignLine& line) {
      longest_read = std::max(longest_read, line.Bytes().size());
    });
    EXPECT_EQ(longest_read, most);
    encoder.resetState();
    const QByteArray past = encoder("a\r\n" + QString(most + 1, u'x') + "\r\nb");
    int lines = 0;
    try {
      ForeignText(past).ForEachLine([&](const ForeignLine&) { ++lines; });
      ADD_FAILURE();
    } catch (const Error& refused) {
      EXPECT_EQ(refused.Message(), QString("Faila 2. rindā ir vairāk nekā %1 rakstzīmju; tik garas "
                                           "rindas šādā failā nav, un to nelasa.")
                                       .arg(most));
    }
    EXPECT_EQ(lines, 1);
  }
  EXPECT_EQ(ForeignTextLines(QByteArray(most + 1, 'x')).front().size(), most + 1);
}

TEST(ForeignText, MakesAValueLongerThanAnyGoodOneTextOnlyByItsStart) {
  const auto value_of = [](const QByteArray& bytes) {
    QString value;
    ForeignText(bytes).ForEachLine(
        [&](const ForeignLine& line) { value = line.Value(line.Bytes()); });
    return value;
  };
  const QString good = "Jānis Bērziņš";
  EXPECT_EQ(value_of(good.toUtf8()), good);
  EXPECT_EQ(value_of(ToWindows1257(good)), good);
  // Letters of one to four bytes; each file read as UTF-8, and once more, a byte that UTF-8 has
  // not added, in the code page, where a letter of UTF-8 is as many characters as it has bytes.
  for (const QString& letter : QStringList{"x", "ē", "€", "😀"}) {
    SCOPED_TRACE(letter.toStdString());
    const QByteArray utf8 = letter.repeated(100000).toUtf8();
    for (const QByteArray& bytes : {utf8, utf8 + "\xE2"}) {
      const bool in_code_page = bytes.size() > utf8.size();
      const QString whole = in_code_page ? FromWindows1257(bytes) : QString::fromUtf8(bytes);
      const QString value = value_of(bytes);
      EXPECT_TRUE(ForeignLine::IsLong(value));
      EXPECT_LE(value.size(), ForeignLine::kLongestValue + 4);
      EXPECT_EQ(value, whole.left(value.size()));
      if (in_code_page) {
        EXPECT_NE(uchar(bytes[value.size()]) & 0xC0, 0x80) << "a letter cut";
      }
    }
  }
}

TEST(DbaseRecords, KeepsTheFirstFieldAndThoseNamedInAnyCaseAndSkipsDeletedRecords) {
  DbaseTable written({{"Tabeles", DbaseField::Number, 5},
                      {"N1", DbaseField::Number, 3},
                      {"vards", DbaseField::Text, 10},
                      {"N2", DbaseField::Number, 3}});
  written.AddRecord({17, 38, "Ņina", 4});
  written.AddRecord({18, 4, "Čaks", 4});
  written.AddRecord({19, QVariant(), "", 5});
  QByteArray bytes = written.Bytes(QDate(2024, 3, 1));
  const int header_length = 32 + 4 * 32 + 1;
  bytes[header_length + 22] = '*';  // the second record, deleted

  const DbaseRecords table =
      DbaseRecords::Parse("t.dbf", bytes, {.first = true, .names = {"n1", "VARDS", "nakts_st"}});
  ASSERT_EQ(table.RecordCount(), 2);
  EXPECT_EQ(table.Fields().size(), 3u);
  EXPECT_EQ(table.Text(0, 0), "17");
  EXPECT_EQ(table.Text(0, "n1"), "38");
  EXPECT_EQ(table.Text(0, "Vards"), "Ņina");
  EXPECT_EQ(table.Text(1, "tabeles"), "19");
  EXPECT_EQ(table.Text(1, "N1"), "");
  EXPECT_FALSE(table.HasField("N2"));  // not asked for
  try {
    table.Text(0, "nakts_st");
    ADD_FAILURE();
  } catch (const Error& error) {
    EXPECT_EQ(error.Message(), "dBASE tabulā t.dbf nav lauka \"nakts_st\".");
  }
}

TEST(DbaseRecords, RefusesWhatIsNoTableNamingTheFile) {
  const QByteArray table =
      DbaseTable({{"tabeles", DbaseField::Number, 5}}).Bytes(QDate(2024, 3, 1));
  QByteArray no_width = table;
  no_width[32 + 16] = 0;
  QByteArray too_wide = table;
  too_wide[10] = 3;  // records of three bytes, for a field of five
  QByteArray cut_short = table;
  cut_short[8] = char(0xFF);  // a header longer than the file
  // One record more than a table may hold, each of the deletion mark and one byte.
  QByteArray too_many = DbaseTable({{"n", DbaseField::Text, 1}}).Bytes(QDate(2024, 3, 1));
  too_many.chop(1);  // the end-of-file mark
  qToLittleEndian<quint32>(quint32(kDbaseRecords + 1), too_many.data() + 4);
  too_many += QByteArray(2 * (kDbaseRecords + 1), ' ');
  const struct {
    const char* what;
    QByteArray bytes;
    const char* message;
  } cases[] = {
      {"other bytes", "not a table", "Fails t.dbf nav dBASE tabula."},
      {"a field of no width", no_width, "Fails t.dbf nav dBASE tabula."},
      {"fields wider than the records", too_wide, "Fails t.dbf nav dBASE tabula."},
      {"cut short", cut_short, "Failu t.dbf nevar nolasīt: tas ir bojāts."},
      {"too many records", too_many,
       "Failu t.dbf nevar nolasīt: tajā ir vairāk nekā 100000 ierakstu."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      DbaseRecords::Parse("t.dbf", c.bytes, {.first = true});
      ADD_FAILURE();
    } catch (const Error& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }
}

}  // namespace
}  // namespace meldrux
