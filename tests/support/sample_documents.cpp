#include "support/sample_documents.h"

#include <array>

namespace meldrux {
namespace {

// Words of a contract, some with letters that a word processor writes as hexadecimal bytes of the
// Baltic code page.
constexpr std::array kWords = {
    "Darba",       "devējs",     "un",        "darbinieks", "vienojas",  "par",     "šādiem",
    "noteikumiem", "līgums",     "stājas",    "spēkā",      "ar",        "dienu",   "kad",
    "to",          "paraksta",   "abas",      "puses",      "atlīdzība", "tiek",    "izmaksāta",
    "reizi",       "mēnesī",     "uz",        "norādīto",   "kontu",     "saskaņā", "likumu",
    "ievērojot",   "darba",      "kārtības",  "noteikumus", "kas",       "ir",      "šī",
    "neatņemama",  "sastāvdaļa", "pienākumi", "tiesības",   "atbildība", "termiņš", "paziņojums",
    "rakstveidā"};

QByteArray Escaped(const QByteArray& utf8) {
  static const std::pair<const char*, const char*> kLetters[] = {
      {"ā", "\\'e2"}, {"ē", "\\'e7"}, {"ī", "\\'ee"}, {"ū", "\\'fb"},
      {"š", "\\'f0"}, {"ž", "\\'fe"}, {"č", "\\'e8"}, {"ņ", "\\'f2"},
      {"ļ", "\\'ef"}, {"ķ", "\\'ed"}, {"ģ", "\\'ec"}};
  QByteArray escaped = utf8;
  for (const auto& [letter, hex] : kLetters) escaped.replace(letter, hex);
  return escaped;
}

// A word processor's paragraph: every run in a group of its own, with revision marks.
QByteArray Paragraph(const QByteArray& words, const QByteArray& look = {}) {
  return "\\pard\\plain \\ltrpar\\s0\\qj \\li0\\ri0\\sb120\\sa120\\sl276\\slmult1"
         "\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 "
         "\\rtlch\\fcs1 \\af0\\afs24\\alang1025 \\ltrch\\fcs0 \\fs24\\lang1062\\langfe1033"
         "\\cgrid\\langnp1062\\langfenp1033 " +
         look + words + "\\par }\r\n";
}

QByteArray Run(const QByteArray& words, const char* look) {
  return QByteArray("{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 ") + look + "\\insrsid4526741 " + words +
         "}";
}

}  // namespace

QByteArray RealContract() {
  QByteArray rtf =
      "{\\rtf1\\adeflang1025\\ansi\\ansicpg1257\\uc1\\adeff0\\deff0\\stshfdbch0\\stshfloch0"
      "\\stshfhich0\\stshfbi0\\deflang1062\\deflangfe1062\\themelang1062{\\fonttbl";
  const char* fonts[] = {"Times New Roman",
                         "Arial",
                         "Cambria Math",
                         "Calibri",
                         "Calibri Light",
                         "Courier New",
                         "Symbol",
                         "Wingdings",
                         "Tahoma",
                         "Segoe UI",
                         "Times New Roman Baltic",
                         "Arial Baltic"};
  for (int font = 0; font < 12; ++font) {
    rtf += "{\\f" + QByteArray::number(font) + "\\fbidi \\froman\\fcharset186\\fprq2" +
           "{\\*\\panose 02020603050405020304}" + fonts[font] + ";}";
  }
  rtf +=
      "}{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}"
      "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\f0\\fs24 \\snext0 Normal;}"
      "{\\s1\\ql \\keepn\\f1\\fs28\\b \\sbasedon0 \\snext0 heading 1;}}"
      "{\\*\\rsidtbl \\rsid4526741\\rsid7104399}"
      "{\\info{\\title Darba l\\'eegums}{\\author Personāla daļa}}"
      "\\paperw11906\\paperh16838\\margl1701\\margr850\\margt1134\\margb1134\r\n"
      "{\\header \\pard\\qr\\f1\\fs18 SIA Paraugs\\par}"
      "{\\footer \\pard\\qc\\f1\\fs18 {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}\r\n";

  size_t word = 0;
  const auto words = [&](int count) {
    QByteArray text;
    for (int i = 0; i < count; ++i) {
      text += (i ? " " : "") + Escaped(kWords[word++ % kWords.size()]);
    }
    return text;
  };

  // A page holds about 450 words: a heading, four paragraphs and, on every fifth page, a table.
  for (int page = 1; page <= 100; ++page) {
    rtf += Paragraph(Run(QByteArray::number(page) + ". " + words(4), "\\f1\\fs28\\b"), "\\keepn ");
    for (int paragraph = 1; paragraph <= 4; ++paragraph) {
      QByteArray body = Run(QByteArray::number(page) + "." + QByteArray::number(paragraph) + ". ",
                            "\\f0\\fs24\\b");
      const std::pair<int, const char*> runs[] = {{40, "\\f0\\fs24"},
                                                  {3, "\\f0\\fs24\\b"},
                                                  {30, "\\f0\\fs24"},
                                                  {4, "\\f0\\fs24\\i"},
                                                  {25, "\\f0\\fs24"}};
      for (const auto& [count, look] : runs) body += Run(words(count), look);
      if (paragraph == 4) {
        // An address, its lines broken within the paragraph.
        body += Run("Adrese: Br\\'eev\\'efbas iela " + QByteArray::number(page) +
                        "\\line R\\'eega, LV-1010\\line Latvija",
                    "\\f0\\fs24\\ul");
      }
      rtf += Paragraph(body);
    }
    if (page % 5 == 0) {
      for (int row = 0; row < 12; ++row) {
        rtf += "\\trowd \\irow" + QByteArray::number(row) +
               "\\ts11\\trgaph108\\trleft-108\\trbrdrt\\brdrs\\brdrw10 "
               "\\cellx2000\\cellx5000\\cellx7500\\cellx9500\\pard\\plain \\intbl ";
        for (int cell = 0; cell < 4; ++cell) {
          const QByteArray text =
              cell == 0 ? QByteArray::number(row + 1) + "." : words(cell == 1 ? 3 : 1);
          rtf += Run(text, row == 0 ? "\\f1\\fs20\\b" : "\\f1\\fs20") + "\\cell ";
        }
        rtf += "\\row \r\n";
      }
    }
    rtf += "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid7104399 \\page }\r\n";
  }
  return rtf + Paragraph(Run("Darba dev\\'e7js \\tab Darbinieks", "\\f0\\fs24\\b")) + "}";
}

QByteArray RtfOfRuns(int groups) {
  QByteArray rtf = "{\\rtf1\\ansi ";
  for (int group = 0; group < groups; ++group) {
    rtf += group % 2 ? "{\\i y}" : "{\\b x}";
    if (group % 500 == 499) rtf += "\\par ";
  }
  return rtf + "}";
}

QByteArray RtfOfLineBreaks(int lines) {
  const QByteArray paragraph = QByteArray("x \\line ").repeated(99) + "x\\par ";
  return "{\\rtf1\\ansi " + paragraph.repeated(lines / 100) +
         QByteArray("\\line ").repeated(lines % 100) + "}";
}

QByteArray RtfOfFontsUsed(int fonts) {
  QByteArray table = "{\\rtf1\\ansi\\deff0{\\fonttbl";
  QByteArray text;
  for (int font = 0; font < fonts; ++font) {
    const QByteArray number = QByteArray::number(font);
    table += "{\\f" + number + " Fonts " + number + ";}";
    text += "{\\f" + number + " x}";
  }
  return table + "}" + text + "}";
}

QByteArray RtfOfFontTable(int fonts) {
  QByteArray table = "{\\rtf1\\ansi\\deff0{\\fonttbl";
  for (int font = 0; font < fonts; ++font) {
    table += "{\\f" + QByteArray::number(font) + " Fonts " + QByteArray::number(font) + ";}";
  }
  return table + "}{\\f1 x}{\\f2 y}\\par}";
}

QByteArray RtfOfParagraphs(int paragraphs) {
  return "{\\rtf1\\ansi " + QByteArray("x\\par ").repeated(paragraphs) + "}";
}

QByteArray RtfOfProse(int characters) {
  const QByteArray paragraph = QByteArray("x ").repeated(350);
  return "{\\rtf1\\ansi " + (paragraph + "\\par ").repeated(characters / 700) +
         paragraph.left(characters % 700) + "}";
}

QByteArray RtfOfParagraphLooks(int looks, int paragraphs, int stops) {
  QByteArray shared;
  for (int stop = 1; stop < stops; ++stop) shared += "\\tx" + QByteArray::number(100 * stop);
  QByteArray rtf = "{\\rtf1\\ansi ";
  for (int paragraph = 0; paragraph < paragraphs; ++paragraph) {
    rtf += "\\pard" + shared + "\\tx" + QByteArray::number(10'000 + paragraph % looks) + " x\\par ";
  }
  return rtf + "}";
}

QByteArray RtfOfCharacterLooks(int looks, int runs) {
  QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
  for (int font = 0; font < 100; ++font) {
    rtf += "{\\f" + QByteArray::number(font) + " Fonts " + QByteArray::number(font) + ";}";
  }
  rtf += "}";
  for (int run = 0; run < runs; ++run) {
    const int look = run % looks;
    const int group = look / 100;
    rtf += "{\\f" + QByteArray::number(look % 100) + "\\fs" + QByteArray::number(2 * (group / 8)) +
           (group & 1 ? "\\b" : "") + (group & 2 ? "\\i" : "") + (group & 4 ? "\\ul" : "") + " x}";
    if (run % 500 == 499) rtf += "\\par ";
  }
  return rtf + "}";
}

}  // namespace meldrux
