#include "platform/formats/rtf.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <unordered_map>

#include "platform/formats/windows1257.h"
#include "platform/host/error.h"
#include "platform/host/files.h"

namespace meldrux {
namespace {

constexpr double kTwipsPerPixel = 15;
constexpr int kBalticCodePage = 1257;

// Bounds that no real document reaches and that keep a hostile one cheap to show.
constexpr size_t kDeepestGroup = 256;
constexpr int kLargestNumber = 99'999'999;
constexpr int kLargestHalfPoints = 400;
constexpr int kWidestTwips = 20'000;
constexpr int kMostTabStops = 64;
constexpr int kLongestFontName = 64;
constexpr int kLongestRun = 1000;
// What a document may hold is bounded by what it costs the editor to lay it out and to type in it,
// measured against a contract of a hundred pages as a word processor stores it: some 850
// paragraphs and table rows with 200 line breaks among them, 315,000 characters, paragraphs of up
// to 2,000 of them, 4,500 runs of one look and four fonts in use of the twelve its table names.
//
// A paragraph or a line within one costs some hundred bytes and a few microseconds however short
// its mark: a file of nothing but marks, two bytes each, would hold millions.
constexpr int kMostParagraphs = 100'000;
// A character costs some bytes and a little time to lay out; a paragraph is laid out whole, at
// some forty bytes a character, and again at every key typed in it.
constexpr int kMostCharacters = 4'000'000;
constexpr int kLongestParagraph = 100'000;
// A run of its own look costs a piece of text and a change of format wherever it is laid out; it is
// counted as a change of look from the run before it.
constexpr int kMostRuns = kMostDocumentRuns;
// Each font in use is looked for among those installed when the text is first laid out, and the
// printout keeps some 250 KB of each for its pages. The font table is kept, some 70 bytes a font,
// until the text says which of them it uses.
constexpr int kMostFonts = 100;
// The document finds each look of characters or of paragraphs among those it holds by comparing it
// with every one of the same hash, and it gives every list of tab stops and every font family the
// same one: distinct looks cost by the square of their number. A real contract has some six of
// each.
constexpr int kMostCharacterLooks = 1'000;
constexpr int kMostParagraphLooks = 1'000;
// Each paragraph's tab stops are laid out, kept and saved with it: 68,000 paragraphs of 64 took
// 14 s and 350 MB to save. A real contract has none.
constexpr int kMostTabStopsInAll = 100'000;
constexpr int kMostTableFonts = 10'000;
constexpr int kMostFileMegabytes = kMostDocumentMegabytes;
constexpr int kBytesAtOnce = 64 << 10;

enum class Doing { Showing, Saving };

Error Beyond(Doing doing, const QString& what) {
  return Error(QString(doing == Doing::Showing ? "Dokumentu nevar parādīt: "
                                               : "Dokumentu nevar saglabāt: ") +
               what);
}

bool IsLineBreak(QChar c) { return c == QChar::LineSeparator; }

// Counts what a document holds against its bounds, as it is read or written, and refuses it at the
// first thing past one.
class Tally {
 public:
  explicit Tally(Doing doing) : doing_(doing) {}

  // Text of the paragraph, its line breaks among it. A "\n" is where a long run was cut: it
  // begins a paragraph, as the document holds it and as it is saved.
  void AddText(QStringView text) {
    for (qsizetype start = 0; start <= text.size();) {
      qsizetype end = text.indexOf(u'\n', start);
      if (end < 0) end = text.size();
      if (start > 0) EndParagraph();
      characters_ += end - start;
      paragraph_ += end - start;
      if (characters_ > kMostCharacters) {
        throw Beyond(doing_, QString("tajā ir vairāk nekā %1 rakstzīmju.").arg(kMostCharacters));
      }
      if (paragraph_ > kLongestParagraph) {
        throw Beyond(doing_,
                     QString("tajā ir rindkopa, garāka par %1 rakstzīmēm.").arg(kLongestParagraph));
      }
      start = end + 1;
    }
    AddLines(std::ranges::count_if(text, IsLineBreak));
  }

  void EndParagraph() {
    paragraph_ = 0;
    AddLines(1);
  }

  void ChangeLook() {
    if (++looks_ > kMostRuns) {
      throw Beyond(
          doing_,
          QString("tajā ir vairāk nekā %1 atšķirīgi noformētu teksta posmu.").arg(kMostRuns));
    }
  }

  // The look of characters or of a paragraph as the words that give it.
  void UseCharacterLook(const QByteArray& look) {
    character_looks_.insert(look);
    if (character_looks_.size() > kMostCharacterLooks) {
      throw Beyond(doing_, QString("tajā ir vairāk nekā %1 atšķirīgu rakstzīmju noformējumu.")
                               .arg(kMostCharacterLooks));
    }
  }

  // Its number among the distinct looks so far.
  int UseParagraphLook(const QByteArray& look) {
    const auto found = paragraph_looks_.constFind(look);
    if (found != paragraph_looks_.cend()) return *found;
    if (paragraph_looks_.size() == kMostParagraphLooks) {
      throw Beyond(doing_, QString("tajā ir vairāk nekā %1 atšķirīgu rindkopu noformējumu.")
                               .arg(kMostParagraphLooks));
    }
    return paragraph_looks_[look] = int(paragraph_looks_.size());
  }

  void AddTabStops(qsizetype stops) {
    tab_stops_ += stops;
    if (tab_stops_ > kMostTabStopsInAll) {
      throw Beyond(
          doing_,
          QString("tās rindkopās ir vairāk nekā %1 tabulācijas pozīciju.").arg(kMostTabStopsInAll));
    }
  }

  void CountTableFonts(qsizetype fonts) const {
    if (fonts > kMostTableFonts) {
      throw Beyond(doing_,
                   QString("tās fontu tabulā ir vairāk nekā %1 fontu.").arg(kMostTableFonts));
    }
  }

  void CountFonts(qsizetype fonts) const {
    if (fonts > kMostFonts) {
      throw Beyond(doing_, QString("tajā lietoti vairāk nekā %1 fontu.").arg(kMostFonts));
    }
  }

 private:
  void AddLines(qsizetype lines) {
    lines_ += lines;
    if (lines_ > kMostParagraphs) {
      throw Beyond(
          doing_,
          QString("tajā ir vairāk nekā %1 rindkopu un rindu pārnesumu.").arg(kMostParagraphs));
    }
  }

  Doing doing_;
  qsizetype lines_ = 0;  // Paragraphs and line breaks.
  qsizetype characters_ = 0;
  qsizetype paragraph_ = 0;  // The characters of the block so far.
  int looks_ = 0;
  qsizetype tab_stops_ = 0;
  QSet<QByteArray> character_looks_;
  QHash<QByteArray, int> paragraph_looks_;
};

QByteArray Word(const char* word, double number) {
  return '\\' + QByteArray(word) + QByteArray::number(qRound(number));
}

// The text document gives every list of tab stops the same hash, so that it compares a paragraph
// with tab stops with every other look of tab stops it holds. The look's number, which no reader
// of the format asks for, gives each its own.
constexpr int kLookNumber = QTextFormat::UserProperty + 1;

QByteArray ParagraphWords(const QTextBlockFormat& format) {
  QByteArray words = "\\pard";
  if (format.alignment() & Qt::AlignHCenter) words += "\\qc";
  if (format.alignment() & Qt::AlignRight) words += "\\qr";
  if (format.alignment() & Qt::AlignJustify) words += "\\qj";
  const auto add = [&](const char* word, double pixels) {
    if (pixels != 0) words += Word(word, pixels * kTwipsPerPixel);
  };
  add("li", format.leftMargin());
  add("ri", format.rightMargin());
  add("fi", format.textIndent());
  for (const QTextOption::Tab& stop : format.tabPositions()) add("tx", stop.position);
  return words;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The converters of the code pages a document names. Finding one by its name costs far more than
// decoding a run with it, and a document may change its look at every letter, each change a run of
// its own: one of 19 MB of runs in the Western code page took 12.8 s where the Baltic one, which
// needs no converter, took 4.1 s.
class CodePages {
 public:
  QString Decode(const QByteArray& bytes, int code_page) {
    if (code_page != kBalticCodePage && !unknown_.contains(code_page)) {
      auto known = decoders_.find(code_page);
      if (known == decoders_.end()) {
        QStringDecoder decoder(("windows-" + QByteArray::number(code_page)).constData(),
                               QStringConverter::Flag::Stateless);
        if (!decoder.isValid()) {
          unknown_.insert(code_page);
          return FromWindows1257(bytes);
        }
        known = decoders_.emplace(code_page, std::move(decoder)).first;
      }
      return known->second(bytes);
    }
    return FromWindows1257(bytes);
  }

 private:
  std::unordered_map<int, QStringDecoder> decoders_;
  QSet<int> unknown_;
};

// 0 for a character set that stands for the document's own code page.
int CodePageOfCharset(int charset) {
  static const QHash<int, int> kPages = {{161, 1253}, {186, 1257}, {204, 1251}, {238, 1250}};
  return kPages.value(charset);
}

QString DecodePlainText(QByteArrayView bytes) {
  QStringDecoder decoder(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8),
                         QStringConverter::Flag::Stateless);
  QString text = decoder(bytes);
  if (decoder.hasError()) text = FromWindows1257(bytes);
  return text.remove(QChar::Null);
}

// Laying out text without blanks takes time by the square of its length, so such a run is cut into
// paragraphs.
class RunCutter {
 public:
  QString Cut(const QString& text) {
    QString cut;
    for (const QChar character : text) {
      if (Cuts(character)) cut += u'\n';
      cut += character;
    }
    return cut;
  }

  // Whether a cut goes before this character.
  bool Cuts(QChar character) {
    length_ = character == u' ' || character == u'\n' ? 0 : length_ + 1;
    if (length_ <= kLongestRun || character.isLowSurrogate()) return false;
    length_ = 1;
    return true;
  }

 private:
  int length_ = 0;
};

// Plain text as a document takes it: each line break, or mark of one, ends a paragraph. The text is
// counted as it is decoded, a piece at a time, so that a text far past a bound is refused without
// being held decoded whole, at two bytes a character.
class PlainTextTally {
 public:
  void Add(QStringView text) {
    for (const QChar c : text) {
      // The document holds no nulls.
      if (c.isNull()) continue;
      // A carriage return ends a paragraph by itself, or with the line feed after it.
      if (std::exchange(after_return_, false) && c != u'\n') tally_.EndParagraph();
      if (cutter_.Cuts(c)) tally_.EndParagraph();
      if (c == u'\n' || c == QChar::ParagraphSeparator) {
        tally_.EndParagraph();
      } else if (c == u'\r') {
        after_return_ = true;
      } else {
        tally_.AddText(QStringView(&c, 1));
      }
    }
  }

  void End() {
    if (after_return_) tally_.EndParagraph();
    // The last line is a paragraph too, even an empty one.
    tally_.EndParagraph();
  }

 private:
  Tally tally_{Doing::Showing};
  RunCutter cutter_;
  bool after_return_ = false;
};

// Pieces of a plain text that end where a character ends, so that each decodes as it does within
// the whole.
class PlainTextPieces {
 public:
  explicit PlainTextPieces(QByteArrayView bytes)
      : bytes_(bytes),
        encoding_(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8)) {}

  // Empty after the last.
  QByteArrayView Next() {
    constexpr qsizetype kPiece = 1 << 20;
    qsizetype end = std::min(at_ + kPiece, bytes_.size());
    if (end < bytes_.size()) {
      if (encoding_ == QStringConverter::Utf8) {
        // A byte 10xxxxxx goes on a character begun before it.
        for (int back = 0; back < 3 && (quint8(bytes_[end]) & 0xC0) == 0x80; ++back) --end;
      } else {
        // Whole units of two or four bytes, and a surrogate pair whole.
        const bool wide = encoding_ == QStringConverter::Utf32 ||
                          encoding_ == QStringConverter::Utf32LE ||
                          encoding_ == QStringConverter::Utf32BE;
        end -= end % 4;
        if (!wide) {
          const quint8 high =
              quint8(bytes_[end - (encoding_ == QStringConverter::Utf16BE ? 2 : 1)]);
          if ((high & 0xFC) == 0xD8) end -= 2;
        }
      }
    }
    const QByteArrayView piece = bytes_.sliced(at_, end - at_);
    at_ = end;
    return piece;
  }

  QString Decode(QByteArrayView piece) {
    // Only the first piece may begin with a mark of the encoding.
    QStringDecoder decoder(encoding_, first_ ? QStringConverter::Flag::Stateless
                                             : QStringConverter::Flag::Stateless |
                                                   QStringConverter::Flag::ConvertInitialBom);
    first_ = false;
    QString text = decoder(piece);
    failed_ = failed_ || decoder.hasError();
    return text;
  }

  bool Failed() const { return failed_; }

 private:
  QByteArrayView bytes_;
  QStringConverter::Encoding encoding_;
  qsizetype at_ = 0;
  bool first_ = true;
  bool failed_ = false;
};

// Whether it is in the encoding it seems to be in is known only at its end, so that it is decoded
// twice: once to find out, once to count.
void CountPlainText(QByteArrayView bytes) {
  PlainTextPieces trial(bytes);
  for (QByteArrayView piece = trial.Next(); !piece.isEmpty() && !trial.Failed();
       piece = trial.Next()) {
    trial.Decode(piece);
  }
  PlainTextPieces pieces(bytes);
  PlainTextTally tally;
  for (QByteArrayView piece = pieces.Next(); !piece.isEmpty(); piece = pieces.Next()) {
    tally.Add(trial.Failed() ? FromWindows1257(piece) : pieces.Decode(piece));
  }
  tally.End();
}

struct Look {
  int font = -1;  // The document's default.
  int half_points = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;

  bool operator==(const Look&) const = default;
};

enum class Destination { Body, FontTable, Skipped };

// What a pair of braces keeps to itself.
struct Group {
  Destination destination = Destination::Body;
  Look look;
  QTextBlockFormat paragraph;
  // The paragraph's, kept apart: the format gives its stops only as a copy, which each further
  // one would take anew.
  QList<QTextOption::Tab> tab_stops;
  int fallback_length = 1;  // The characters after \uN that are for readers without Unicode.
};

class Reader {
 public:
  // Without a document it only counts, which costs a small part of making one.
  Reader(QByteArrayView content, QTextDocument* document)
      : content_(content), cursor_(document ? QTextCursor(document) : QTextCursor()) {}

  void Read() {
    cursor_.beginEditBlock();
    while (!AtEnd()) ReadToken();
    DecodeBytes();
    Flush();
    // Text after the last mark is a paragraph too, and is saved with a mark of its own.
    if (!paragraph_ended_ && block_has_text_) tally_.EndParagraph();
    if (!paragraph_ended_) {
      cursor_.setBlockFormat(Numbered(last_paragraph_, last_tab_stops_));
    }
    cursor_.endEditBlock();
  }

 private:
  struct Font {
    QString family;
    int code_page = 0;
    bool named = false;
  };

  bool AtEnd() const { return position_ >= content_.size(); }
  char Peek() const { return AtEnd() ? '\0' : content_[position_]; }
  char Take() { return AtEnd() ? '\0' : content_[position_++]; }

  void ReadToken() {
    switch (const char c = Take()) {
      case '{':
        return OpenGroup();
      case '}':
        return CloseGroup();
      case '\\':
        return IsLetter(Peek()) ? ReadWord() : ReadSymbol();
      case '\r':
      case '\n':
      case '\0':
        return;
      default:
        return AddByte(c);
    }
  }

  void OpenGroup() {
    to_skip_ = 0;
    if (outer_.size() < kDeepestGroup) {
      outer_.push_back(group_);
    } else {
      ++unkept_groups_;
    }
  }

  void CloseGroup() {
    to_skip_ = 0;
    if (unkept_groups_ > 0) {
      --unkept_groups_;
    } else if (!outer_.empty()) {
      DecodeBytes();
      group_ = outer_.back();
      outer_.pop_back();
    }
  }

  void ReadSymbol() {
    switch (const char c = Take()) {
      case '\\':
      case '{':
      case '}':
        return AddByte(c);
      case '\'':
        return ReadHexByte();
      case '*':
        DecodeBytes();
        group_.destination = Destination::Skipped;
        return;
      case '~':
        return AddCharacter(QChar::Nbsp);
      case '_':
        return AddCharacter(u'-');
      case '\r':
      case '\n':
        return EndParagraph();
      default:
        return;
    }
  }

  void ReadHexByte() {
    QByteArray digits;
    while (digits.size() < 2 && std::isxdigit(static_cast<unsigned char>(Peek()))) digits += Take();
    if (digits.size() == 2) AddByte(QByteArray::fromHex(digits).front());
  }

  void ReadWord() {
    const qsizetype start = position_;
    while (IsLetter(Peek())) Take();
    const std::string_view word(content_.data() + start, position_ - start);
    const std::optional<int> number = ReadNumber();
    if (Peek() == ' ') Take();

    if (word == "bin") {
      position_ += std::max(number.value_or(0), 0);
    } else if (group_.destination != Destination::Skipped) {
      DecodeBytes();
      to_skip_ = 0;
      Apply(word, number);
    }
  }

  std::optional<int> ReadNumber() {
    const bool negative =
        Peek() == '-' && position_ + 1 < content_.size() && IsDigit(content_[position_ + 1]);
    if (negative) Take();
    if (!IsDigit(Peek())) return std::nullopt;
    int number = 0;
    while (IsDigit(Peek())) number = std::min(number * 10 + (Take() - '0'), kLargestNumber);
    return negative ? -number : number;
  }

  void Apply(std::string_view word, std::optional<int> number) {
    const int value = number.value_or(0);
    if (ApplyToDocument(word, value)) return;
    if (group_.destination == Destination::FontTable) return ApplyToFontTable(word, value);
    if (ApplyToLook(word, number) || ApplyToParagraph(word, value)) return;

    // A table is read as lines with a tab after each cell.
    static const std::map<std::string_view, char16_t> kCharacters = {
        {"tab", u'\t'},    {"cell", u'\t'},     {"line", QChar::LineSeparator},
        {"endash", u'–'},  {"emdash", u'—'},    {"bullet", u'•'},
        {"lquote", u'‘'},  {"rquote", u'’'},    {"ldblquote", u'“'},
        {"enspace", u' '}, {"rdblquote", u'”'}, {"emspace", u' '}};
    if (const auto found = kCharacters.find(word); found != kCharacters.end()) {
      AddCharacter(found->second);
    } else if (word == "par" || word == "row" || word == "sect" || word == "page") {
      EndParagraph();
    }
  }

  bool ApplyToDocument(std::string_view word, int value) {
    static const std::set<std::string_view> kNotText = {
        "colortbl", "stylesheet", "info",     "pict",      "object",  "fldinst",
        "header",   "headerl",    "headerr",  "headerf",   "footer",  "footerl",
        "footerr",  "footerf",    "footnote", "listtable", "filetbl", "nonshppict"};
    if (kNotText.contains(word)) {
      group_.destination = Destination::Skipped;
    } else if (word == "fonttbl") {
      group_.destination = Destination::FontTable;
    } else if (word == "ansicpg") {
      code_page_ = value;
    } else if (word == "deff") {
      default_font_ = value;
    } else if (word == "uc") {
      group_.fallback_length = std::clamp(value, 0, 4);
    } else if (word == "u") {
      if (value >= -0x8000 && value <= 0xFFFF) AddCharacter(static_cast<char16_t>(value));
      to_skip_ = group_.fallback_length;
    } else {
      return false;
    }
    return true;
  }

  void ApplyToFontTable(std::string_view word, int value) {
    if (word == "f") {
      group_.look.font = value;
    } else if (word == "fcharset") {
      TableFont().code_page = CodePageOfCharset(value);
    }
  }

  Font& TableFont() {
    Font& font = fonts_[group_.look.font];
    tally_.CountTableFonts(fonts_.size());
    return font;
  }

  bool ApplyToLook(std::string_view word, std::optional<int> number) {
    static const std::set<std::string_view> kUnderlines = {"ul",   "ulw",    "uld",   "uldb",
                                                           "ulth", "uldash", "ulwave"};
    Look& look = group_.look;
    const bool on = number != 0;
    if (word == "plain") {
      look = {};
    } else if (word == "f") {
      look.font = number.value_or(0);
    } else if (word == "fs") {
      look.half_points = std::clamp(number.value_or(0), 0, kLargestHalfPoints);
    } else if (word == "b") {
      look.bold = on;
    } else if (word == "i") {
      look.italic = on;
    } else if (word == "ulnone" || kUnderlines.contains(word)) {
      look.underline = on && word != "ulnone";
    } else {
      return false;
    }
    return true;
  }

  bool ApplyToParagraph(std::string_view word, int value) {
    static const std::map<std::string_view, Qt::Alignment> kAlignments = {{"ql", Qt::AlignLeft},
                                                                          {"qc", Qt::AlignHCenter},
                                                                          {"qr", Qt::AlignRight},
                                                                          {"qj", Qt::AlignJustify}};
    QTextBlockFormat& format = group_.paragraph;
    const double pixels = std::clamp(value, -kWidestTwips, kWidestTwips) / kTwipsPerPixel;
    if (const auto found = kAlignments.find(word); found != kAlignments.end()) {
      format.setAlignment(found->second);
    } else if (word == "pard") {
      format = {};
      group_.tab_stops.clear();
    } else if (word == "li") {
      format.setLeftMargin(std::max(pixels, 0.0));
    } else if (word == "ri") {
      format.setRightMargin(std::max(pixels, 0.0));
    } else if (word == "fi") {
      format.setTextIndent(pixels);
    } else if (word == "tx") {
      if (pixels > 0 && group_.tab_stops.size() < kMostTabStops) {
        group_.tab_stops.append({pixels, QTextOption::LeftTab});
      }
    } else {
      return false;
    }
    return true;
  }

  void AddByte(char byte) {
    if (to_skip_ > 0) {
      --to_skip_;
    } else if (group_.destination != Destination::Skipped) {
      bytes_ += byte;
      // A long run is counted as it goes, not once it is all held twice. A blank is no part of a
      // letter of more than one byte in any code page.
      if (bytes_.size() >= kBytesAtOnce && (byte == ' ' || bytes_.size() > 4 * kLongestParagraph)) {
        DecodeBytes();
      }
    }
  }

  void AddCharacter(QChar character) {
    DecodeBytes();
    AddText(character);
  }

  Font FontOf(const Look& look) const {
    return fonts_.value(look.font < 0 ? default_font_ : look.font);
  }

  // Bytes wait for the end of their run, since the font decides which letters they are.
  void DecodeBytes() {
    if (bytes_.isEmpty()) return;
    const int font_page = FontOf(group_.look).code_page;
    AddText(code_pages_.Decode(std::exchange(bytes_, {}), font_page ? font_page : code_page_));
  }

  void AddText(QString text) {
    // Controls and the marks that a document keeps for its own frames are not text.
    text.removeIf([](QChar c) {
      return (c < u' ' && c != u'\t') || c == QChar::ObjectReplacementCharacter ||
             c == QChar::ParagraphSeparator || c.isNonCharacter();
    });
    if (group_.destination == Destination::FontTable) return AddToFontName(text);
    if (group_.destination == Destination::Skipped || text.isEmpty()) return;
    if (group_.look != text_look_) {
      tally_.ChangeLook();
      Flush();
    }
    text_look_ = group_.look;
    last_paragraph_ = group_.paragraph;
    last_tab_stops_ = group_.tab_stops;
    text_ += text;
    // Pieces of one look join again in the document.
    if (text_.size() >= kBytesAtOnce) Flush();
  }

  void AddToFontName(const QString& text) {
    Font& font = TableFont();
    if (font.named) return;
    font.family = (font.family + text.section(u';', 0, 0)).left(kLongestFontName);
    font.named = text.contains(u';');
  }

  QTextCharFormat FormatOf(const Look& look) {
    QTextCharFormat format;
    const QString family = FontOf(look).family.trimmed();
    if (!family.isEmpty()) {
      families_.insert(family);
      tally_.CountFonts(families_.size());
      format.setFontFamilies({family});
    }
    if (look.half_points > 0) format.setFontPointSize(look.half_points / 2.0);
    if (look.bold) format.setFontWeight(QFont::Bold);
    if (look.italic) format.setFontItalic(true);
    if (look.underline) format.setFontUnderline(true);
    tally_.UseCharacterLook(family.toUtf8() + '\0' + QByteArray::number(look.half_points) +
                            char('0' + look.bold + 2 * look.italic + 4 * look.underline));
    return format;
  }

  QTextBlockFormat Numbered(QTextBlockFormat format, const QList<QTextOption::Tab>& tab_stops) {
    tally_.AddTabStops(tab_stops.size());
    if (!tab_stops.isEmpty()) format.setTabPositions(tab_stops);
    const int number = tally_.UseParagraphLook(ParagraphWords(format));
    if (!tab_stops.isEmpty()) format.setProperty(kLookNumber, number);
    return format;
  }

  // A paragraph mark starts a block only when something follows it: the last one just ends the
  // text.
  void StartBlock() {
    if (!std::exchange(paragraph_ended_, false)) return;
    cursor_.insertBlock({}, {});
    block_has_text_ = false;
  }

  void Flush() {
    if (text_.isEmpty()) return;
    StartBlock();
    const QTextCharFormat format = FormatOf(text_look_);
    if (cursor_.atBlockStart()) cursor_.setBlockCharFormat(format);
    const QString cut = runs_.Cut(std::exchange(text_, {}));
    tally_.AddText(cut);
    cursor_.insertText(cut, format);
    block_has_text_ = true;
  }

  void EndParagraph() {
    if (group_.destination != Destination::Body) return;
    DecodeBytes();
    Flush();
    tally_.EndParagraph();
    StartBlock();
    // Counted whether or not it is used, as the counting without a document does.
    const QTextCharFormat format = FormatOf(group_.look);
    if (cursor_.atBlockStart()) cursor_.setBlockCharFormat(format);
    cursor_.setBlockFormat(Numbered(group_.paragraph, group_.tab_stops));
    paragraph_ended_ = true;
    runs_ = {};
  }

  QByteArrayView content_;
  qsizetype position_ = 0;
  QTextCursor cursor_;

  Group group_;
  std::vector<Group> outer_;
  qsizetype unkept_groups_ = 0;
  int to_skip_ = 0;

  QHash<int, Font> fonts_;
  int default_font_ = 0;
  int code_page_ = kBalticCodePage;
  CodePages code_pages_;

  QByteArray bytes_;
  QString text_;
  Look text_look_;
  RunCutter runs_;
  QTextBlockFormat last_paragraph_;
  QList<QTextOption::Tab> last_tab_stops_;
  bool paragraph_ended_ = false;
  bool block_has_text_ = false;
  Tally tally_{Doing::Showing};
  QSet<QString> families_;  // In use.
};

// Writes no more than the reader takes back: what could not be shown again is not saved.
class Writer {
 public:
  explicit Writer(const QTextDocument& document)
      : document_(document), standard_(document.defaultFont()) {}

  QByteArray Write() {
    QByteArray body;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
      const QString text = block.text();
      tally_.AddText(text);
      tally_.EndParagraph();
      tally_.AddTabStops(block.blockFormat().tabPositions().size());
      const QByteArray paragraph = ParagraphWords(block.blockFormat());
      tally_.UseParagraphLook(paragraph);
      body += paragraph + Runs(block, text) + "\\par\r\n";
    }
    QByteArray fonts;
    for (int i = 0; i < families_.size(); ++i) {
      fonts += '{' + Word("f", i) + "\\fnil\\fcharset186 " + EscapeRtf(families_[i]) + ";}";
    }
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1257\\uc1\\deff0{\\fonttbl" + fonts + "}\r\n" + body + '}';
    if (rtf.size() > qsizetype(kMostFileMegabytes) << 20) {
      throw Beyond(Doing::Saving, QString("tas būtu lielāks par %1 MB.").arg(kMostFileMegabytes));
    }
    return rtf;
  }

 private:
  // Its number in the font table, which the first use adds it to.
  int FontNumber(const QString& family) {
    if (const auto found = font_numbers_.constFind(family); found != font_numbers_.cend()) {
      return *found;
    }
    families_ << family;
    tally_.CountFonts(families_.size());
    return font_numbers_[family] = int(families_.size() - 1);
  }

  QByteArray LookWords(const QTextCharFormat& format) {
    const QFont& standard = standard_;
    const QString family =
        format.fontFamilies().toStringList().value(0, standard.family()).remove(u';');
    const double size = format.fontPointSize() > 0 ? format.fontPointSize() : standard.pointSizeF();
    QByteArray words = "\\plain" + Word("f", FontNumber(family)) +
                       (size > 0 ? Word("fs", size * 2) : QByteArray()) +
                       (format.fontWeight() > QFont::Medium ? "\\b" : "") +
                       (format.fontItalic() ? "\\i" : "") + (format.fontUnderline() ? "\\ul" : "") +
                       ' ';
    tally_.UseCharacterLook(words);
    return words;
  }

  QByteArray Runs(const QTextBlock& block, const QString& text) {
    static const QRegularExpression kName(R"(\{\w+\})");
    if (text.isEmpty()) return LookWords(block.charFormat());

    // Most paragraphs hold no name to keep whole.
    auto names = text.contains(u'{') ? kName.globalMatch(text) : QRegularExpressionMatchIterator();
    QByteArray runs;
    qsizetype written = 0;
    for (auto part = block.begin(); !part.atEnd(); ++part) {
      const QTextFragment fragment = part.fragment();
      qsizetype end = fragment.position() - block.position() + fragment.length();
      while (names.hasNext() && names.peekNext().capturedStart() < end) {
        end = std::max(end, names.next().capturedEnd());
      }
      if (end <= written) continue;
      QByteArray look = LookWords(fragment.charFormat());
      // The reader joins the runs of one look again.
      if (look != last_look_) tally_.ChangeLook();
      runs += look + EscapeRtf(text.mid(written, end - written));
      last_look_ = std::move(look);
      written = end;
    }
    return runs;
  }

  const QTextDocument& document_;
  const QFont standard_;
  QStringList families_;
  QHash<QString, int> font_numbers_;
  Tally tally_{Doing::Saving};
  QByteArray last_look_;
};

}  // namespace

bool IsRtf(QByteArrayView content) { return content.trimmed().startsWith("{\\rtf"); }

void CheckRtf(QByteArrayView content) {
  IsRtf(content) ? Reader(content.trimmed(), nullptr).Read() : CountPlainText(content);
}

void ReadRtf(QByteArrayView content, QTextDocument& document) {
  const bool rtf = IsRtf(content);
  // What is past a bound is refused before the document is touched, and before a plain text is
  // decoded whole.
  CheckRtf(content);
  const QString text = rtf ? QString() : DecodePlainText(content);

  document.clear();
  // What is read is no step to undo, and its steps would cost as much again as the document.
  const bool undo = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  if (rtf) {
    try {
      Reader(content.trimmed(), &document).Read();
    } catch (const Error&) {
      // Nothing of a document that cannot be read whole is shown, lest it be saved cut.
      document.clear();
      document.setModified(false);
      document.setUndoRedoEnabled(undo);
      throw;
    }
  } else {
    document.setPlainText(RunCutter().Cut(text));
  }
  document.setUndoRedoEnabled(undo);
}

QByteArray ReadRtfFile(const QString& path) { return ReadIncomingFile(path, kMostFileMegabytes); }

QString RtfPlainText(QByteArrayView content) {
  QTextDocument document;
  ReadRtf(content, document);
  return document.toPlainText();
}

QByteArray WriteRtf(const QTextDocument& document) { return Writer(document).Write(); }

QByteArray EscapeRtf(QStringView text) {
  QByteArray escaped;
  for (const QChar character : text) {
    const char16_t code = character.unicode();
    if (code == u'\\' || code == u'{' || code == u'}') {
      escaped.append('\\').append(static_cast<char>(code));
    } else if (code == u'\t') {
      escaped += "\\tab ";
    } else if (code == u'\n' || code == QChar::LineSeparator) {
      escaped += "\\line ";
    } else if (code >= 0x80) {
      // Without the empty group some readers drop the rest of the word.
      escaped += Word("u", static_cast<qint16>(code)) + "?{}";
    } else if (code >= u' ') {
      escaped += static_cast<char>(code);
    }
  }
  return escaped;
}

}  // namespace meldrux
