#include "platform/formats/open_xml_workbook.h"

#include <zip.h>

#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/formats/text.h"
#include "platform/host/error.h"

namespace meldrux::workbook {
namespace {

using namespace workbook_limits;

// Why a part of that size, so packed, is none that a spreadsheet program writes; empty when it may
// be.
QString PartTooLarge(const QString& name, qint64 unpacked, qint64 packed) {
  if (unpacked > kPartBytes) {
    return QString("tās daļa %1 atpakota ir lielāka par %2 MB")
        .arg(ShownValue(name))
        .arg(kPartBytes >> 20);
  }
  if (unpacked > kRatioFromBytes && unpacked > packed * kPackingRatio) {
    return QString("tās daļa %1 atpakota ir vairāk nekā %2 reizes lielāka nekā saspiesta")
        .arg(ShownValue(name))
        .arg(kPackingRatio);
  }
  return {};
}

QString TooDeep(const QString& name) {
  return QString("tās daļā %1 elementi ir cits citā vairāk nekā %2 līmeņos")
      .arg(ShownValue(name))
      .arg(kXmlDepth);
}

// Unpacks one part of the package as the XML reader asks for it, so that no part is ever held
// whole, and stops at the limits and at the size the package gives the part.
class PartStream : public QIODevice {
 public:
  PartStream(zip_file_t* file, const QString& name, qint64 declared, qint64 packed)
      : file_(file), name_(name), declared_(declared), packed_(packed) {
    open(QIODevice::ReadOnly);
  }
  ~PartStream() override { zip_fclose(file_); }
  PartStream(const PartStream&) = delete;
  PartStream& operator=(const PartStream&) = delete;

  bool isSequential() const override { return true; }
  // Why the part was not read to its end, when it was not.
  const QString& Refusal() const { return refusal_; }

 protected:
  qint64 readData(char* data, qint64 size) override {
    if (!refusal_.isEmpty()) return 0;
    const zip_int64_t read = zip_fread(file_, data, zip_uint64_t(size));
    if (read < 0) {
      refusal_ = "tas ir bojāts";
      return 0;
    }
    unpacked_ += read;
    // A part that holds more than the package says of it was made to be let through.
    if (unpacked_ > declared_) {
      refusal_ = "tas ir bojāts";
      return 0;
    }
    if (const QString why = PartTooLarge(name_, unpacked_, packed_); !why.isEmpty()) {
      refusal_ = why;
      return 0;
    }
    if (const QString why = Watch(QByteArrayView(data, read)); !why.isEmpty()) {
      refusal_ = why;
      return 0;
    }
    return read;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  enum class Markup { None, Open, Declaration, Tag, Quoted, Comment, CData, Instruction };

  // Follows the part's characters, not its bytes: a part may be written in UTF-16, whose markup is
  // no bytes of ASCII. Its encoding is told from its first bytes by the rule that the XML reader
  // itself uses; one in UTF-8, or in another that keeps ASCII as it is, is followed byte by byte.
  QString Watch(QByteArrayView bytes) {
    if (!encoding_) {
      encoding_ = QStringConverter::encodingForData(bytes, u'<').value_or(QStringConverter::Utf8);
      bom_ = QStringConverter::encodingForData(bytes).has_value();
      if (*encoding_ != QStringConverter::Utf8) decoder_ = QStringDecoder(*encoding_);
    }
    if (*encoding_ == QStringConverter::Utf8) {
      return Follow(std::basic_string_view<uchar>(reinterpret_cast<const uchar*>(bytes.data()),
                                                  size_t(bytes.size())));
    }
    const QString characters = decoder_.decode(bytes);
    return Follow(std::u16string_view(reinterpret_cast<const char16_t*>(characters.utf16()),
                                      size_t(characters.size())));
  }

  // Why the encoding that the part's XML declaration names may not be read, or empty. The XML
  // reader decodes the part anew in the encoding named; one that decodes its markup otherwise than
  // it was followed here could carry what was not seen.
  QString CheckEncoding() const {
    static const QRegularExpression kNamed(R"(^xml\s.*encoding\s*=\s*["']([^"']*)["'])",
                                           QRegularExpression::DotMatchesEverythingOption);
    const QString named = kNamed.match(QString::fromLatin1(instruction_)).captured(1).toUpper();
    if (named.isEmpty()) return {};
    // Those that keep ASCII as it is, and the UTF-16 or UTF-32 that the bytes were found to be.
    static const QRegularExpression kAsciiKept(R"(^(UTF-8|US-ASCII|ISO-8859-\d+|WINDOWS-125\d)$)");
    const QString found =
        QString::fromLatin1(QStringConverter::nameForEncoding(*encoding_)).toUpper();
    const bool fits = *encoding_ == QStringConverter::Utf8
                          ? kAsciiKept.match(named).hasMatch()
                          : named == found || (bom_ && found.startsWith(named + u'L')) ||
                                (bom_ && found.startsWith(named + u'B'));
    if (fits) return {};
    return QString("tās daļā %1 norādītais kodējums %2 neatbilst tās baitiem")
        .arg(ShownValue(name_), ShownValue(named));
  }

  // Follows the markup of the part as its bytes pass, before the XML reader takes them; why they
  // may not pass, or empty. The reader holds a text or a tag whole before it gives any of it, and
  // compares each attribute of a tag with all those before it, so that a tag of a hundred thousand
  // of them, a megabyte, takes minutes; and it expands the entities that a document type
  // definition declares, and adds the attributes that it gives by default, before any limit of
  // ours sees them. No spreadsheet program writes such a definition.
  template <class Characters>
  QString Follow(Characters characters) {
    for (const char16_t c : characters) {
      const bool closes = c == '>';
      switch (markup_) {
        case Markup::None:
          if (c == '<') Enter(Markup::Open);
          break;
        case Markup::Open:
          if (c == '!') {
            Enter(Markup::Declaration);
            declaration_.clear();
          } else if (c == '?') {
            markup_ = Markup::Instruction;
            // The first markup of a part may be its XML declaration, which names its encoding.
            in_first_instruction_ = !seen_markup_;
          } else {
            markup_ = Markup::Tag;
            attributes_ = 0;
            end_tag_ = c == '/';
            declared_here_ = 0;
            attribute_name_.clear();
            name_ended_ = false;
            if (closes) markup_ = Markup::None;
          }
          break;
        case Markup::Declaration:
          declaration_ += c < 0x80 ? char(c) : '\x80';
          if (declaration_ == "DOCTYPE") {
            return QString("tā daļā %1 ir dokumenta tipa definīcija (DTD)").arg(ShownValue(name_));
          }
          if (declaration_ == "--") {
            markup_ = Markup::Comment;
          } else if (declaration_ == "[CDATA[") {
            Enter(Markup::CData);
          } else if (!std::string_view("DOCTYPE").starts_with(declaration_) &&
                     !std::string_view("[CDATA[").starts_with(declaration_) &&
                     declaration_ != "-") {
            // No declaration that a part may hold; the XML reader finds it broken.
            markup_ = closes ? Markup::None : Markup::Tag;
          }
          break;
        case Markup::Tag:
          if (closes) {
            Enter(Markup::None);
            if (const QString why = CloseTag(last_[1] == '/'); !why.isEmpty()) return why;
          } else if (c == '"' || c == '\'') {
            quote_ = c;
            markup_ = Markup::Quoted;
          } else if (c == '=') {
            if (++attributes_ > kXmlAttributes) {
              return QString("tās daļā %1 kādam elementam ir vairāk nekā %2 atribūtu")
                  .arg(ShownValue(name_))
                  .arg(kXmlAttributes);
            }
            if (const QString why = Declares(); !why.isEmpty()) return why;
          } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            // Blanks may stand between a name and its '='.
            name_ended_ = true;
          } else {
            if (std::exchange(name_ended_, false)) attribute_name_.clear();
            if (attribute_name_.size() < 6) attribute_name_ += c < 0x80 ? char(c) : '\x80';
          }
          break;
        case Markup::Quoted:
          if (c == quote_) markup_ = Markup::Tag;
          break;
        case Markup::Comment:
          if (closes && After("--")) Enter(Markup::None);
          break;
        case Markup::CData:
          if (closes && After("]]")) Enter(Markup::None);
          break;
        case Markup::Instruction:
          if (closes && last_[1] == '?') {
            Enter(Markup::None);
            if (in_first_instruction_) {
              in_first_instruction_ = false;
              if (const QString why = CheckEncoding(); !why.isEmpty()) return why;
            }
          } else if (in_first_instruction_ && instruction_.size() < kDeclarationCharacters) {
            instruction_ += c < 0x80 ? char(c) : '\x80';
          }
          break;
      }
      if (markup_ != Markup::None && markup_ != Markup::Open) seen_markup_ = true;
      last_ = {last_[1], c};
      if (++run_ > kXmlRunBytes) {
        // A text of a workbook holds at most some 32 thousand characters, fewer than a megabyte.
        if (markup_ == Markup::None || markup_ == Markup::CData) return TextTooLong();
        return QString("tā daļā %1 kāds elements ir garāks par %2 MB")
            .arg(ShownValue(name_))
            .arg(kXmlRunBytes >> 20);
      }
    }
    return {};
  }
  // The attribute whose name ends at this '=' may declare a namespace, which holds for the
  // element and all within it. The XML reader looks every prefixed name up among all those in
  // scope, so that 250 elements within each other declaring 99 each made a file of 569 KB read for
  // minutes.
  QString Declares() {
    const bool declares = attribute_name_ == "xmlns" || attribute_name_.starts_with("xmlns:");
    attribute_name_.clear();
    name_ended_ = false;
    if (!declares) return {};
    ++declared_here_;
    if (in_scope_ + declared_here_ > kXmlNamespaces) {
      return QString("tās daļā %1 vienlaikus ir spēkā vairāk nekā %2 nosaukumvietu")
          .arg(ShownValue(name_))
          .arg(kXmlNamespaces);
    }
    return {};
  }
  // At the end of a tag: an element's declarations come into scope, and go with its end.
  QString CloseTag(bool empty_element) {
    if (end_tag_) {
      if (!namespaces_.empty()) {
        in_scope_ -= namespaces_.back();
        namespaces_.pop_back();
      }
      return {};
    }
    if (empty_element) return {};
    // The XML reader refuses as deep a part as it reaches it; the bytes come before.
    if (int(namespaces_.size()) >= kXmlDepth) return TooDeep(name_);
    namespaces_.push_back(declared_here_);
    in_scope_ += declared_here_;
    return {};
  }
  // Whether the two bytes before this one are those.
  bool After(std::string_view two) const { return last_[0] == two[0] && last_[1] == two[1]; }
  // A new run of text, or of markup, begins.
  void Enter(Markup markup) {
    markup_ = markup;
    run_ = 0;
  }

  zip_file_t* file_;
  const QString name_;
  const qint64 declared_;
  const qint64 packed_;
  qint64 unpacked_ = 0;
  Markup markup_ = Markup::None;
  qint64 run_ = 0;
  std::string declaration_;
  std::array<char16_t, 2> last_{};
  char16_t quote_ = 0;
  std::optional<QStringConverter::Encoding> encoding_;
  bool bom_ = false;
  QStringDecoder decoder_;
  bool seen_markup_ = false;
  bool in_first_instruction_ = false;
  // Of the XML declaration, as much as names its encoding.
  static constexpr qsizetype kDeclarationCharacters = 1024;
  std::string instruction_;
  int attributes_ = 0;
  // Of the tag being read: whether it ends an element, the start of the name of its attribute
  // being read, and the namespaces it declares.
  bool end_tag_ = false;
  std::string attribute_name_;
  bool name_ended_ = false;
  int declared_here_ = 0;
  // The namespaces each open element declares, and all of them together.
  std::vector<int> namespaces_;
  int in_scope_ = 0;
  QString refusal_;
};

// The XML of one part, read token by token as from QXmlStreamReader. The reader keeps a record of
// every element open around the token; a part that opens more of them within each other than any
// workbook does is refused before that record fills memory.
class XmlPart {
 public:
  XmlPart(QIODevice* device, const QString& path, const QString& name)
      : reader_(device), path_(path), name_(name) {}

  QXmlStreamReader::TokenType readNext() {
    const QXmlStreamReader::TokenType token = reader_.readNext();
    if (token == QXmlStreamReader::StartElement && ++depth_ > kXmlDepth) {
      throw Unreadable(path_, TooDeep(name_));
    }
    if (token == QXmlStreamReader::EndElement) --depth_;
    return token;
  }
  // Reads on to the end of the element just begun.
  void skipCurrentElement() {
    for (int open = 1; open > 0 && !atEnd();) {
      const QXmlStreamReader::TokenType token = readNext();
      if (token == QXmlStreamReader::StartElement) ++open;
      if (token == QXmlStreamReader::EndElement) --open;
    }
  }
  // The text of the element just begun, which holds no other; reads on to its end. The XML reader
  // would join the pieces of text between comments, each within the run that the part's watch
  // allows, into one of any length: it is refused as soon as it is longer than a text may be.
  QString readElementText() {
    QString text;
    while (!reader_.atEnd()) {
      const QXmlStreamReader::TokenType token = readNext();
      if (token == QXmlStreamReader::Characters) {
        text += reader_.text();
        if (text.size() > kTextCharacters) throw Unreadable(path_, TextTooLong());
      } else if (token == QXmlStreamReader::EndElement) {
        break;
      } else if (token == QXmlStreamReader::StartElement) {
        reader_.raiseError("Elements teksta vietā.");
        break;
      }
    }
    return text;
  }

  bool atEnd() const { return reader_.atEnd(); }
  bool hasError() const { return reader_.hasError(); }
  bool isStartElement() const { return reader_.isStartElement(); }
  bool isEndElement() const { return reader_.isEndElement(); }
  bool isCharacters() const { return reader_.isCharacters(); }
  QStringView name() const { return reader_.name(); }
  QStringView text() const { return reader_.text(); }
  QXmlStreamAttributes attributes() const { return reader_.attributes(); }

 private:
  QXmlStreamReader reader_;
  const QString& path_;
  const QString& name_;
  int depth_ = 0;
};

// Why the package's directory holds more entries than a workbook has, or empty. Opening the
// archive reads every entry of its directory into memory, some four hundred bytes each, so 2.5
// million empty ones took 968 MB: the entries are counted before. Each begins with its signature
// in the file, so there are no more of them than the signature is found.
QString TooManyEntries(QByteArrayView content) {
  constexpr std::string_view kEntry("PK\x01\x02", 4);
  qint64 entries = 0;
  for (qsizetype at = content.indexOf(kEntry); at >= 0; at = content.indexOf(kEntry, at + 4)) {
    if (++entries > kPackageEntries) {
      return QString("tajā ir vairāk nekā %1 daļu").arg(kPackageEntries);
    }
  }
  return {};
}

// The Office Open XML workbook: a ZIP archive of XML parts.
class Package {
 public:
  Package(const QByteArray& content, const QString& path) : path_(path) {
    if (const QString why = TooManyEntries(content); !why.isEmpty()) throw Unreadable(path, why);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(content.constData(), content.size(), 0, &error);
    if (source) archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive_) {
      if (source) zip_source_free(source);
      zip_error_fini(&error);
      throw Unreadable(path, "tā nav darba burtnīca");
    }
    zip_error_fini(&error);
    // Every part is looked up by its name among them all.
    const zip_int64_t entries = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
      const char* name = zip_get_name(archive_, zip_uint64_t(i), ZIP_FL_ENC_RAW);
      if (name && qint64(std::strlen(name)) > kEntryNameBytes) {
        zip_discard(archive_);
        throw Unreadable(
            path,
            QString("kādas tās daļas nosaukums ir garāks par %1 baitiem").arg(kEntryNameBytes));
      }
    }
  }
  ~Package() { zip_discard(archive_); }
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  // Passes the part of that name to `read`, which reads it to its end; false when there is none.
  bool Read(const QString& name, const std::function<void(XmlPart&)>& read) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    const QByteArray entry = name.toUtf8();
    if (zip_stat(archive_, entry.constData(), 0, &stat) != 0) return false;
    if ((stat.valid & (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE)) !=
        (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE)) {
      throw Unreadable(path_, "tas ir bojāts");
    }
    // What the package says of the part is refused before any of it is unpacked.
    const auto unpacked = qint64(std::min<zip_uint64_t>(stat.size, kPartBytes + 1));
    const auto packed = qint64(std::min<zip_uint64_t>(stat.comp_size, kPartBytes));
    if (const QString why = PartTooLarge(name, unpacked, packed); !why.isEmpty()) {
      throw Unreadable(path_, why);
    }
    zip_file_t* file = zip_fopen(archive_, entry.constData(), 0);
    if (!file) throw Unreadable(path_, "tas ir bojāts");
    PartStream stream(file, name, unpacked, packed);
    XmlPart reader(&stream, path_, name);
    try {
      read(reader);
    } catch (const Error&) {
      // A part cut short by a refusal may look broken in other ways first.
      if (!stream.Refusal().isEmpty()) throw Unreadable(path_, stream.Refusal());
      throw;
    }
    if (!stream.Refusal().isEmpty()) throw Unreadable(path_, stream.Refusal());
    if (reader.hasError()) throw Unreadable(path_, "tas ir bojāts");
    return true;
  }
  void Required(const QString& name, const std::function<void(XmlPart&)>& read) const {
    if (!Read(name, read)) throw Unreadable(path_, "tā nav darba burtnīca");
  }
  const QString& Path() const { return path_; }

 private:
  const QString& path_;
  zip_t* archive_ = nullptr;
};

// "xl/worksheets/../x.xml" -> "xl/x.xml"; a target that starts at the root drops its slash.
QString Resolve(const QString& folder, const QString& target) {
  QStringList parts;
  for (const QString& part :
       (target.startsWith(u'/') ? target.mid(1) : folder + target).split(u'/')) {
    if (part == "..") {
      if (!parts.isEmpty()) parts.removeLast();
    } else if (!part.isEmpty() && part != ".") {
      parts << part;
    }
  }
  return parts.join(u'/');
}

std::map<QString, QString> Relationships(const Package& package, const QString& part) {
  std::map<QString, QString> targets;
  const QString folder = part.section(u'/', 0, -2);
  const QString rels =
      (folder.isEmpty() ? "" : folder + "/") + "_rels/" + part.section(u'/', -1) + ".rels";
  qint64 count = 0;
  package.Read(rels, [&](XmlPart& reader) {
    while (!reader.atEnd()) {
      if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"Relationship") {
        continue;
      }
      if (++count > kRelationships) {
        throw Unreadable(package.Path(), QString("tās daļā %1 ir vairāk nekā %2 saišu")
                                             .arg(ShownValue(rels))
                                             .arg(kRelationships));
      }
      const auto attributes = reader.attributes();
      for (const char* name : {"Id", "Type", "Target"}) {
        const QStringView value = attributes.value(QLatin1String(name));
        // Each UTF-16 unit is three bytes of UTF-8 at most.
        if (value.size() * 3 > kEntryNameBytes && value.toUtf8().size() > kEntryNameBytes) {
          throw Unreadable(package.Path(),
                           QString("tās daļā %1 kādas saites %2 ir garāks par %3 baitiem")
                               .arg(ShownValue(rels), QString::fromLatin1(name))
                               .arg(kEntryNameBytes));
        }
      }
      const QString target =
          Resolve(folder.isEmpty() ? "" : folder + "/", attributes.value("Target").toString());
      targets[attributes.value("Id").toString()] = target;
      targets["type:" + attributes.value("Type").toString().section(u'/', -1)] = target;
    }
  });
  return targets;
}

// The text of an element and all within it, leaving out the phonetic guides; refused as soon as it
// is longer than a text may be.
QString TextWithin(XmlPart& reader, const SheetReading& reading) {
  QString text;
  int depth = 1;
  bool in_text = false;
  int phonetic = 0;
  while (depth > 0 && !reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      ++depth;
      if (reader.name() == u"rPh") ++phonetic;
      in_text = reader.name() == u"t";
    } else if (reader.isEndElement()) {
      --depth;
      if (reader.name() == u"rPh") --phonetic;
      in_text = false;
    } else if (reader.isCharacters() && in_text && phonetic == 0) {
      text += reader.text();
      reading.CheckTextLength(text.size());
    }
  }
  return text;
}

Error TooManyStrings(const QString& path) {
  return Unreadable(path, QString("tajā ir vairāk nekā %1 dažādu tekstu").arg(kSharedStrings));
}

// Each a cell of its text, looked at once for all the cells that show it.
std::vector<SheetCell> SharedStrings(const Package& package, const QString& part,
                                     SheetReading& reading) {
  std::vector<SheetCell> strings;
  package.Read(part, [&](XmlPart& reader) {
    while (!reader.atEnd()) {
      if (reader.readNext() != QXmlStreamReader::StartElement) continue;
      if (reader.name() == u"sst") {
        // The count the table claims is refused before its texts are read.
        if (reader.attributes().value("uniqueCount").toLongLong() > kSharedStrings) {
          throw TooManyStrings(package.Path());
        }
      } else if (reader.name() == u"si") {
        if (qint64(strings.size()) == kSharedStrings) throw TooManyStrings(package.Path());
        strings.push_back(reading.SharedText(TextWithin(reader, reading)));
      }
    }
  });
  return strings;
}

// Whether each cell style shows its number as a date.
std::vector<bool> DateStyles(const Package& package, const QString& part) {
  std::vector<bool> dates;
  // Of the workbook's own formats, each looked at once: thousands of styles may show one.
  std::map<int, bool> own_formats;
  qint64 formats = 0;
  const auto too_many = [&](qint64 most, const char* what) {
    return Unreadable(
        package.Path(),
        QString("tās daļā %1 ir vairāk nekā %2 %3").arg(ShownValue(part)).arg(most).arg(what));
  };
  package.Read(part, [&](XmlPart& reader) {
    bool in_cell_styles = false;
    while (!reader.atEnd()) {
      reader.readNext();
      if (reader.isStartElement()) {
        const auto attributes = reader.attributes();
        if (reader.name() == u"numFmt") {
          if (++formats > kNumberFormats) throw too_many(kNumberFormats, "skaitļu formātu");
          const QStringView code = attributes.value("formatCode");
          if (code.size() > kNameCharacters) throw FormatTooLong(package.Path());
          const int id = attributes.value("numFmtId").toInt();
          own_formats[id] = IsDateFormat(id, code.toString());
        } else if (reader.name() == u"cellXfs") {
          in_cell_styles = true;
        } else if (reader.name() == u"xf" && in_cell_styles) {
          if (qint64(dates.size()) == kCellStyles) throw too_many(kCellStyles, "šūnu stilu");
          const int id = attributes.value("numFmtId").toInt();
          const auto own = own_formats.find(id);
          dates.push_back(own == own_formats.end() ? IsDateFormat(id, QString()) : own->second);
        }
      } else if (reader.isEndElement() && reader.name() == u"cellXfs") {
        in_cell_styles = false;
      }
    }
  });
  return dates;
}

// "BC12" -> column 54 from 0; -1 when the reference has no letters, and kXlsxColumns when it
// names a column beyond the grid.
int ColumnOf(QStringView reference) {
  int column = 0;
  int letters = 0;
  for (const QChar c : reference) {
    if (c < u'A' || (c > u'Z' && c < u'a') || c > u'z') break;
    column = std::min(column * 26 + (c.toUpper().unicode() - 'A' + 1), kXlsxColumns + 1);
    ++letters;
  }
  return letters == 0 ? -1 : column - 1;
}

// From 0; -1 when the reference has no row, and kXlsxRows when it names a row beyond the grid.
int RowOf(QStringView reference) {
  qsizetype digits = 0;
  while (digits < reference.size() && !reference[digits].isDigit()) ++digits;
  const QStringView number = reference.mid(digits);
  bool ok = false;
  const qint64 row = number.toLongLong(&ok);
  if (!ok) {
    const bool only_digits =
        !number.isEmpty() && std::ranges::all_of(number, [](QChar c) { return c.isDigit(); });
    return only_digits ? kXlsxRows : -1;
  }
  return int(std::clamp<qint64>(row, 0, kXlsxRows + 1)) - 1;
}

}  // namespace

bool IsOpenXmlPackage(const QByteArray& content) { return content.startsWith("PK"); }

SheetRows ReadOpenXmlWorkbook(const QByteArray& content, const QString& path) {
  const Package package(content, path);
  // Of the package's own relationships only the book's part is kept, not the map while the book's
  // are read.
  const QString book_part = [&] {
    const auto root = Relationships(package, "");
    return root.contains("type:officeDocument") ? root.at("type:officeDocument")
                                                : QString("xl/workbook.xml");
  }();
  const auto book_links = Relationships(package, book_part);

  SheetReading reading(path);
  SheetRows& sheet = reading.sheet;
  QString sheet_part;
  bool from_1904 = false;
  package.Required(book_part, [&](XmlPart& reader) {
    while (!reader.atEnd()) {
      if (reader.readNext() != QXmlStreamReader::StartElement) continue;
      const auto attributes = reader.attributes();
      if (reader.name() == u"workbookPr") {
        const auto flag = attributes.value("date1904");
        from_1904 = flag == u"1" || flag == u"true";
      } else if (reader.name() == u"sheet" && sheet_part.isEmpty()) {
        for (const auto& attribute : attributes) {
          if (attribute.name() == u"id" && book_links.contains(attribute.value().toString())) {
            sheet_part = book_links.at(attribute.value().toString());
            sheet.name = attributes.value("name").toString();
            if (sheet.name.size() > kNameCharacters) {
              throw Unreadable(
                  path,
                  QString("tās lapas nosaukums ir garāks par %1 rakstzīmēm").arg(kNameCharacters));
            }
          }
        }
      }
    }
  });
  if (sheet_part.isEmpty()) throw Unreadable(path, "darba burtnīcā nav nevienas lapas");

  const auto strings = book_links.contains("type:sharedStrings")
                           ? SharedStrings(package, book_links.at("type:sharedStrings"), reading)
                           : std::vector<SheetCell>();
  const auto date_styles = book_links.contains("type:styles")
                               ? DateStyles(package, book_links.at("type:styles"))
                               : std::vector<bool>();

  const auto outside = [&](const QString& cell) {
    return Unreadable(path, OutsideTheGrid(cell, kXlsxColumns, kXlsxRows));
  };
  package.Required(sheet_part, [&](XmlPart& reader) {
    int row = -1;
    int column = -1;
    while (!reader.atEnd()) {
      if (reader.readNext() != QXmlStreamReader::StartElement) continue;
      if (reader.name() == u"row") {
        const auto given = reader.attributes().value("r");
        const int number = given.isEmpty() ? row + 1 : RowOf(given);
        if (number >= kXlsxRows) throw outside("rinda " + ShownValue(given.toString()));
        row = number >= 0 ? number : row + 1;
        column = -1;
        continue;
      }
      if (reader.name() != u"c") continue;

      const auto attributes = reader.attributes();
      const QString reference = attributes.value("r").toString();
      column = reference.isEmpty() ? column + 1 : ColumnOf(reference);
      if (!reference.isEmpty() && RowOf(reference) >= 0) row = RowOf(reference);
      if (column >= kXlsxColumns || row >= kXlsxRows) {
        throw outside("šūna " +
                      (reference.isEmpty() ? CellName(row, column) : ShownValue(reference)));
      }
      if (row < 0 || column < 0) throw Unreadable(path, "tas ir bojāts");
      const QString type = attributes.value("t").toString();
      const int style = attributes.value("s").toInt();

      QString value;
      bool formula = false;
      std::optional<QString> inline_text;
      while (!reader.atEnd() &&
             !(reader.readNext() == QXmlStreamReader::EndElement && reader.name() == u"c")) {
        if (!reader.isStartElement()) continue;
        if (reader.name() == u"v") {
          value = reader.readElementText();
        } else if (reader.name() == u"is") {
          inline_text = TextWithin(reader, reading);
        } else {
          formula = formula || reader.name() == u"f";
          reader.skipCurrentElement();
        }
      }

      SheetCell cell;
      if (type == "e") {
        cell = reading.OwnText(value, SheetCell::Kind::Error);
      } else if (formula && value.isEmpty() && type != "str" && type != "inlineStr") {
        // A text formula may give an empty text; any other leaves its value out only unsaved.
        cell = {.kind = SheetCell::Kind::NoResult};
      } else if (type == "s") {
        if (!value.isEmpty()) {
          // An index the table has not is no text, and would be read as another's or as none.
          bool ok = false;
          const qsizetype index = value.toLongLong(&ok);
          if (!ok || index < 0 || index >= qsizetype(strings.size())) {
            throw Unreadable(path, "tas ir bojāts");
          }
          cell = strings[index];
        }
      } else if (type == "inlineStr") {
        cell = reading.OwnText(inline_text.value_or(QString()));
      } else if (type == "str") {
        cell = reading.OwnText(value);
      } else if (type == "d") {
        const QDate date = QDate::fromString(value.left(10), Qt::ISODate);
        if (date.isValid()) {
          cell = {.number = double(QDate(1899, 12, 30).daysTo(date)),
                  .date = date,
                  .kind = SheetCell::Kind::Date};
        }
      } else if (!value.isEmpty()) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // A spreadsheet program saves an error, not "nan" or "inf".
        if (!ok || !std::isfinite(number)) throw Unreadable(path, "tas ir bojāts");
        const bool is_date = (type.isEmpty() || type == "n") && style >= 0 &&
                             style < int(date_styles.size()) && date_styles[style];
        cell = NumberCell(number, is_date, from_1904);
      }

      // An empty cell, only formatted, counts in the width alone.
      cell.column = column;
      reading.PlaceCell(row, std::move(cell));
    }
  });
  return reading.Finish();
}

}  // namespace meldrux::workbook
