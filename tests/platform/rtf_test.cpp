#include "platform/formats/rtf.h"

#include <QTextBlock>
#include <QTextDocument>

#include "support/readers.h"
#include "support/sample_documents.h"
#include "support/test.h"

namespace meldrux {
namespace {

using Rtf = Test;
using testing::HasSubstr;

QTextCharFormat FormatOf(const QTextDocument& document, const QString& text) {
  return document.find(text).charFormat();
}

TEST_F(Rtf, ReadsTheTextOfSoundDamagedAndPlainContent) {
  const struct {
    QByteArray content;
    QString text;
  } cases[] = {
      {R"({\rtf1 B\'e7rzi\'f2a\tab \u257?\uc2\u269\'3f\'3f!\par \{A\}\\\par})",
       "Bērziņa\tāč!\n{A}\\"},
      {R"({\rtf1\ansicpg1252{\fonttbl{\f0 A;}{\f1\fcharset186 B;}{\f2\fcharset204 C;}})"
       R"(\'e2\f1\'e2{\f2\'e2}\'e2})",
       "âāвā"},
      // A code page nobody knows is read as the Baltic one, each time it is met.
      {R"({\rtf1\ansicpg99\'e2\b\'e2\ansicpg1252\'e2\ansicpg99\'e2})", "āāâā"},
      {R"({\rtf1{\info{\title no}}a{\*\new no}{\pict\bin2 }}}\unknown12 b\par\par c})", "ab\n\nc"},
      {R"({\rtf1 a}}} b{{\b c\'z)", "a bcz"},
      {R"({\rtf1\fs99999999999999999999\uc999999999\u99999999999 ????a\bin99999999999 b})", "a"},
      {"{\\rtf1 " + QByteArray(1'000'000, '{') + "deep\\", "deep"},
      {"R\xEEga\r\n{x}", "Rīga\n{x}"},
      {"{\\rtf1 " + QByteArray(1001, 'a'), QString(1000, u'a') + "\na"},
      {"Rīga", "Rīga"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RtfPlainText(c.content), c.text) << c.content.left(80).constData();
  }
}

TEST_F(Rtf, KeepsLooksAndParagraphsThroughWritingAndReading) {
  QTextDocument first;
  ReadRtf(R"({\rtf1{\fonttbl{\f0\fswiss Arial;}{\f1{\*\panose 02}Courier New;}})"
          R"(\qc\fs28{\b R\'eekojums}\par\pard\qr\li300\tx1500\f1\fs21\i slips\i0\ul  zem\ulnone)"
          R"(  gals\par\pard\par})",
          first);
  const QByteArray written = WriteRtf(first);
  QTextDocument document;
  ReadRtf(written, document);

  EXPECT_EQ(document.toPlainText(), "Rīkojums\nslips zem gals\n");
  EXPECT_EQ(FormatOf(document, "Rīkojums").font(), QFont(QStringList{"Arial"}, 14, QFont::Bold));
  EXPECT_EQ(FormatOf(document, "slips").font().family(), "Courier New");
  EXPECT_EQ(FormatOf(document, "slips").fontPointSize(), 10.5);
  EXPECT_TRUE(FormatOf(document, "slips").fontItalic());
  EXPECT_TRUE(FormatOf(document, "zem").fontUnderline());
  EXPECT_FALSE(FormatOf(document, "gals").fontUnderline());
  EXPECT_EQ(document.firstBlock().blockFormat().alignment(), Qt::AlignHCenter);
  const QTextBlockFormat second = document.findBlockByNumber(1).blockFormat();
  EXPECT_EQ(second.alignment(), Qt::AlignRight);
  EXPECT_EQ(second.leftMargin(), 20);
  EXPECT_EQ(second.tabPositions().value(0).position, 100);

  WriteWholeFile(folder.File("a.rtf"), written);
  const std::string html = OutputOf("unrtf", {"--html", folder.File("a.rtf")}).toStdString();
  EXPECT_THAT(html, HasSubstr("<b><center>R&#299;kojums"));
  EXPECT_THAT(html, HasSubstr("<u> zem</u> gals"));
}

TEST_F(Rtf, WritesANameInBracesInOnePieceAndEscapesText) {
  QTextDocument document;
  ReadRtf(R"({\rtf1 Nr.\{DOK{\b _N}{\i R\} un})", document);
  EXPECT_THAT(WriteRtf(document).toStdString(), HasSubstr(R"(Nr.\{DOK_NR\}\plain)"));
  EXPECT_EQ(EscapeRtf(u"{Š}\\\t\uFB01"), "\\{\\u352?{}\\}\\\\\\tab \\u-1279?{}");
}

TEST_F(Rtf, RefusesMoreParagraphsAndKeepsNoMoreTabStopsThanAnyDocumentHas) {
  QTextDocument document;
  // The text after the last mark is a paragraph too.
  ReadRtf("{\\rtf1 " + QByteArray("a\\par ").repeated(99'998) + "b\\par c}", document);
  EXPECT_EQ(document.blockCount(), 100'000);
  EXPECT_EQ(document.lastBlock().text(), "c");
  EXPECT_THROW(ReadRtf("{\\rtf1 " + QByteArray("a\\par ").repeated(99'999) + "b\\par c}", document),
               Error);
  EXPECT_EQ(document.lastBlock().text(), "c");
  // Nor in plain text, nor by marks of paragraphs that the text itself carries.
  EXPECT_THROW(ReadRtf(QByteArray("a\r\n").repeated(100'000), document), Error);
  ReadRtf(QByteArray("a\r\n").repeated(99'999) + "b", document);
  EXPECT_EQ(document.blockCount(), 100'000);
  ReadRtf("{\\rtf1 a" + QByteArray("\\u8233?").repeated(1000) + "b}", document);
  EXPECT_EQ(document.blockCount(), 1);
  EXPECT_EQ(document.firstBlock().text(), "ab");

  ReadRtf("{\\rtf1\\pard" + QByteArray("\\tx150").repeated(100) + " a\\par\\pard\\tx300 b}",
          document);
  EXPECT_EQ(document.firstBlock().blockFormat().tabPositions().size(), 64);
  EXPECT_EQ(document.lastBlock().blockFormat().tabPositions().size(), 1);
}

// Each bound lets a document just at it through, read and written and read again as it was, and
// refuses one just past it by name. A real contract is far inside them all.
struct BoundCase {
  const char* bound;
  QByteArray at, past;
  QString refusal;
};

// Each document at its bound is read, saved and read back the same; one past it is refused in the
// bound's words, and the document keeps what it held.
void ExpectEachReadAtItsBoundAndRefusedPast(const std::vector<BoundCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bound);
    QTextDocument document;
    QTextDocument again;
    EXPECT_NO_THROW({
      ReadRtf(c.at, document);
      ReadRtf(WriteRtf(document), again);
    });
    const QString text = document.toPlainText();
    EXPECT_EQ(again.toPlainText(), text);
    try {
      ReadRtf(c.past, document);
      ADD_FAILURE() << "read";
    } catch (const Error& refusal) {
      EXPECT_EQ(refusal.Message(), "Dokumentu nevar parādīt: " + c.refusal);
    }
    EXPECT_EQ(document.toPlainText(), text);
  }
}

TEST_F(Rtf, ReadsAndWritesADocumentAtEachBoundOfItsLinesAndRefusesOnePast) {
  const QString lines = "tajā ir vairāk nekā 100000 rindkopu un rindu pārnesumu.";
  const QByteArray separator = "\xE2\x80\xA8";
  ExpectEachReadAtItsBoundAndRefusedPast({
      {"paragraphs", RtfOfParagraphs(100'000), RtfOfParagraphs(100'001), lines},
      {"line breaks", RtfOfLineBreaks(100'000), RtfOfLineBreaks(100'001), lines},
      {"both", "{\\rtf1 " + QByteArray("a\\line b\\par ").repeated(50'000) + "}",
       "{\\rtf1 " + QByteArray("a\\line b\\par ").repeated(50'000) + "\\u8232?}", lines},
      {"plain text", QByteArray("a" + separator + "b\n").repeated(49'999) + "a" + separator + "b",
       QByteArray("a" + separator + "b\n").repeated(50'000), lines},
  });
}

TEST_F(Rtf, ReadsAndWritesADocumentAtEachBoundOfItsTextAndRefusesOnePast) {
  ExpectEachReadAtItsBoundAndRefusedPast({
      {"runs", RtfOfRuns(100'000), RtfOfRuns(100'001),
       "tajā ir vairāk nekā 100000 atšķirīgi noformētu teksta posmu."},
      {"characters", RtfOfProse(4'000'000), RtfOfProse(4'000'001),
       "tajā ir vairāk nekā 4000000 rakstzīmju."},
      {"paragraph", "{\\rtf1 " + QByteArray("x ").repeated(50'000) + "\\par y}",
       "{\\rtf1 " + QByteArray("x ").repeated(50'000) + "z\\par y}",
       "tajā ir rindkopa, garāka par 100000 rakstzīmēm."},
  });
}

// A plain text is counted a megabyte at a time: a letter that such a piece cuts in two is one
// letter, and a text that proves not to be UTF-8 only after its first megabyte is counted in
// Windows-1257, as it is shown, two letters for each of "ā".
TEST_F(Rtf, CountsAPlainTextOfMoreThanAMegabyteAsItIsShown) {
  constexpr qsizetype kPiece = 1 << 20;
  QByteArray at;
  // Lines of x, up to where the long paragraph's ten thousandth "ā" begins the piece's last byte.
  const qsizetype start = kPiece - 1 - 3 * 10'000;
  while (at.size() + 100 <= start) at += QByteArray(99, 'x') + '\n';
  at += QByteArray(start - at.size() - 1, 'x') + '\n';
  at += QByteArray("\xC4\x81 ").repeated(50'000) + '\n' + QByteArray(99, 'x');
  const QString paragraph = "tajā ir rindkopa, garāka par 100000 rakstzīmēm.";
  ExpectEachReadAtItsBoundAndRefusedPast({
      {"a letter cut by a piece", at, QByteArray(at).insert(start, 'x'), paragraph},
      {"not UTF-8 at the end", at, at + "\xEE", paragraph},
  });
}

TEST_F(Rtf, ReadsAndWritesADocumentAtEachBoundOfItsLooksAndRefusesOnePast) {
  ExpectEachReadAtItsBoundAndRefusedPast({
      {"fonts", RtfOfFontsUsed(100), RtfOfFontsUsed(101), "tajā lietoti vairāk nekā 100 fontu."},
      {"font table", RtfOfFontTable(10'000), RtfOfFontTable(10'001),
       "tās fontu tabulā ir vairāk nekā 10000 fontu."},
      {"paragraph looks", RtfOfParagraphLooks(1'000, 2'000), RtfOfParagraphLooks(1'001, 2'000),
       "tajā ir vairāk nekā 1000 atšķirīgu rindkopu noformējumu."},
      {"character looks", RtfOfCharacterLooks(1'000, 2'000), RtfOfCharacterLooks(1'001, 2'000),
       "tajā ir vairāk nekā 1000 atšķirīgu rakstzīmju noformējumu."},
      {"tab stops", RtfOfParagraphLooks(1'000, 1'562, 64), RtfOfParagraphLooks(1'000, 1'563, 64),
       "tās rindkopās ir vairāk nekā 100000 tabulācijas pozīciju."},
  });

  // A real hundred-page contract is far within them all.
  QTextDocument contract;
  ReadRtf(RealContract(), contract);
  EXPECT_THAT(contract.toPlainText().toStdString(), HasSubstr("100.4. "));
  EXPECT_EQ(FormatOf(contract, "1. Darba").font(), QFont(QStringList{"Arial"}, 14, QFont::Bold));
}

// What the editor holds past a bound is refused by the save, which writes nothing the reader would
// not take back; its fonts are numbered once each.
TEST_F(Rtf, WritesNoDocumentPastABound) {
  QTextDocument document;
  ReadRtf(RtfOfLineBreaks(100'000), document);
  QTextCursor(&document).insertBlock();
  EXPECT_THROW(
      {
        try {
          WriteRtf(document);
        } catch (const Error& refusal) {
          EXPECT_EQ(refusal.Message(),
                    "Dokumentu nevar saglabāt: tajā ir vairāk nekā 100000 rindkopu un rindu "
                    "pārnesumu.");
          throw;
        }
      },
      Error);

  ReadRtf(RtfOfFontsUsed(100), document);
  const QByteArray written = WriteRtf(document);
  EXPECT_EQ(written.count("\\fcharset186 Fonts "), 100);
  EXPECT_THAT(written.toStdString(), HasSubstr("\\f99\\fnil\\fcharset186 Fonts 99;"));
  QTextCharFormat another;
  another.setFontFamilies({"Fonts 100"});
  QTextCursor(&document).insertText("y", another);
  EXPECT_THROW(WriteRtf(document), Error);
}

}  // namespace
}  // namespace meldrux
