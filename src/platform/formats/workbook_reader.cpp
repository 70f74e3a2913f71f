#include "platform/formats/workbook_reader.h"

#include <zip.h>

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <map>

#include "platform/formats/binary_workbook.h"
#include "platform/host/error.h"

namespace meldrux {
namespace workbook {
namespace {

Error Unreadable(const QString& path, const QString& why) {
  return Error(QString("Failu %1 nevar nolasīt: %2.").arg(path, why));
}

// The Office Open XML workbook: a ZIP archive of XML parts.
class Package {
 public:
  Package(const QByteArray& content, const QString& path) : path_(path) {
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
  }
  ~Package() { zip_discard(archive_); }
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  // The part of that name, or none.
  std::optional<QByteArray> Part(const QString& name) const {
    zip_stat_t stat;
    const QByteArray entry = name.toUtf8();
    if (zip_stat(archive_, entry.constData(), 0, &stat) != 0) return std::nullopt;
    zip_file_t* file = zip_fopen(archive_, entry.constData(), 0);
    if (!file) return std::nullopt;
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    if (read != zip_int64_t(stat.size)) throw Unreadable(path_, "tas ir bojāts");
    return bytes;
  }
  QByteArray Required(const QString& name) const {
    if (auto part = Part(name)) return *part;
    throw Unreadable(path_, "tā nav darba burtnīca");
  }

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
  const auto xml = package.Part(rels);
  if (!xml) return targets;
  QXmlStreamReader reader(*xml);
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"Relationship") {
      continue;
    }
    const auto attributes = reader.attributes();
    const QString target =
        Resolve(folder.isEmpty() ? "" : folder + "/", attributes.value("Target").toString());
    targets[attributes.value("Id").toString()] = target;
    targets["type:" + attributes.value("Type").toString().section(u'/', -1)] = target;
  }
  return targets;
}

// The text of an element and all within it, leaving out the phonetic guides.
QString TextWithin(QXmlStreamReader& reader) {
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
    }
  }
  return text;
}

std::vector<QString> SharedStrings(const std::optional<QByteArray>& xml) {
  std::vector<QString> strings;
  if (!xml) return strings;
  QXmlStreamReader reader(*xml);
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"si") {
      strings.push_back(TextWithin(reader));
    }
  }
  return strings;
}

// Whether each cell style shows its number as a date.
std::vector<bool> DateStyles(const std::optional<QByteArray>& xml) {
  std::vector<bool> dates;
  if (!xml) return dates;
  std::map<int, QString> codes;
  QXmlStreamReader reader(*xml);
  bool in_cell_styles = false;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      const auto attributes = reader.attributes();
      if (reader.name() == u"numFmt") {
        codes[attributes.value("numFmtId").toInt()] = attributes.value("formatCode").toString();
      } else if (reader.name() == u"cellXfs") {
        in_cell_styles = true;
      } else if (reader.name() == u"xf" && in_cell_styles) {
        const int id = attributes.value("numFmtId").toInt();
        const auto code = codes.find(id);
        dates.push_back(IsDateFormat(id, code == codes.end() ? QString() : code->second));
      }
    } else if (reader.isEndElement() && reader.name() == u"cellXfs") {
      in_cell_styles = false;
    }
  }
  return dates;
}

// "BC12" -> column 54 from 0; -1 when the reference has no letters.
int ColumnOf(QStringView reference) {
  int column = 0;
  int letters = 0;
  for (const QChar c : reference) {
    if (!c.isLetter()) break;
    column = column * 26 + (c.toUpper().unicode() - 'A' + 1);
    ++letters;
  }
  return letters == 0 ? -1 : column - 1;
}

int RowOf(QStringView reference) {
  qsizetype digits = 0;
  while (digits < reference.size() && reference[digits].isLetter()) ++digits;
  bool ok = false;
  const int row = reference.mid(digits).toInt(&ok);
  return ok ? row - 1 : -1;
}

SheetRows ReadOpenXmlWorkbook(const QByteArray& content, const QString& path) {
  const Package package(content, path);
  const auto root = Relationships(package, "");
  const QString book_part = root.contains("type:officeDocument") ? root.at("type:officeDocument")
                                                                 : QString("xl/workbook.xml");
  const auto book_links = Relationships(package, book_part);

  SheetRows sheet;
  QString sheet_part;
  bool from_1904 = false;
  {
    QXmlStreamReader reader(package.Required(book_part));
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
          }
        }
      }
    }
  }
  if (sheet_part.isEmpty()) throw Unreadable(path, "darba burtnīcā nav nevienas lapas");

  const auto strings = SharedStrings(book_links.contains("type:sharedStrings")
                                         ? package.Part(book_links.at("type:sharedStrings"))
                                         : std::nullopt);
  const auto date_styles =
      DateStyles(book_links.contains("type:styles") ? package.Part(book_links.at("type:styles"))
                                                    : std::nullopt);

  QXmlStreamReader reader(package.Required(sheet_part));
  int row = -1;
  int column = -1;
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    if (reader.name() == u"row") {
      const int given = reader.attributes().value("r").toInt();
      row = given > 0 ? given - 1 : row + 1;
      column = -1;
      continue;
    }
    if (reader.name() != u"c") continue;

    const auto attributes = reader.attributes();
    const QString reference = attributes.value("r").toString();
    column = reference.isEmpty() ? column + 1 : ColumnOf(reference);
    if (!reference.isEmpty() && RowOf(reference) >= 0) row = RowOf(reference);
    if (row < 0 || column < 0) throw Unreadable(path, "tas ir bojāts");
    const QString type = attributes.value("t").toString();
    const int style = attributes.value("s").toInt();

    QString value;
    std::optional<QString> inline_text;
    while (!reader.atEnd() &&
           !(reader.readNext() == QXmlStreamReader::EndElement && reader.name() == u"c")) {
      if (!reader.isStartElement()) continue;
      if (reader.name() == u"v")
        value = reader.readElementText();
      else if (reader.name() == u"is")
        inline_text = TextWithin(reader);
      else
        reader.skipCurrentElement();
    }

    SheetCell cell;
    if (type == "s") {
      const int index = value.toInt();
      if (!value.isEmpty() && index >= 0 && index < int(strings.size())) {
        cell = {.kind = SheetCell::Kind::Text, .text = strings[index]};
      }
    } else if (type == "inlineStr") {
      cell = {.kind = SheetCell::Kind::Text, .text = inline_text.value_or(QString())};
    } else if (type == "str") {
      cell = {.kind = SheetCell::Kind::Text, .text = value};
    } else if (type == "d") {
      const QDate date = QDate::fromString(value.left(10), Qt::ISODate);
      if (date.isValid()) {
        cell = {.kind = SheetCell::Kind::Date,
                .number = double(QDate(1899, 12, 30).daysTo(date)),
                .date = date};
      }
    } else if (type != "e" && !value.isEmpty()) {
      bool ok = false;
      const double number = value.toDouble(&ok);
      if (!ok) throw Unreadable(path, "tas ir bojāts");
      const bool is_date = (type.isEmpty() || type == "n") && style >= 0 &&
                           style < int(date_styles.size()) && date_styles[style];
      cell = NumberCell(number, is_date, from_1904);
    }

    // An empty cell, only formatted, counts in the width alone.
    sheet.width = std::max(sheet.width, column + 1);
    if (cell.kind == SheetCell::Kind::Empty) continue;
    if (int(sheet.rows.size()) <= row) sheet.rows.resize(row + 1);
    auto& cells = sheet.rows[row];
    if (int(cells.size()) <= column) cells.resize(column + 1);
    cells[column] = std::move(cell);
  }
  if (reader.hasError()) throw Unreadable(path, "tas ir bojāts");
  return sheet;
}

}  // namespace

bool IsDateFormat(int format_id, const QString& code) {
  // The built-in formats of dates and times.
  if ((format_id >= 14 && format_id <= 22) || (format_id >= 27 && format_id <= 36) ||
      (format_id >= 45 && format_id <= 47) || (format_id >= 50 && format_id <= 58)) {
    return true;
  }
  if (code.isEmpty()) return false;
  // Quoted texts, escaped characters and bracketed colours or conditions say nothing of dates.
  static const QRegularExpression kNoise(R"("[^"]*"|\\.|\[[^\]]*\]|_.|\*.)");
  const QString plain = QString(code.section(u';', 0, 0)).remove(kNoise).toLower();
  return plain.contains(u'd') || plain.contains(u'y');
}

SheetCell NumberCell(double value, bool is_date, bool from_1904) {
  if (!is_date) return {.kind = SheetCell::Kind::Number, .number = value};
  // The 1904 system counts from 1 January 1904, which is day 1462 of the other.
  constexpr double kDaysFrom1900To1904 = 1462;
  const double serial = from_1904 ? value + kDaysFrom1900To1904 : value;
  return {.kind = SheetCell::Kind::Date, .number = serial, .date = DateOfSerial(serial)};
}

}  // namespace workbook

QDate DateOfSerial(double serial) {
  // Day 60 is 29 February 1900, a day that never was; the days before it come one later.
  constexpr int kFalseLeapDay = 60;
  const auto day = static_cast<qint64>(std::floor(serial));
  return QDate(1899, 12, 30).addDays(day < kFalseLeapDay ? day + 1 : day);
}

SheetRows ReadFirstSheet(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw workbook::Unreadable(path, file.errorString());
  }
  const QByteArray content = file.readAll();
  if (workbook::IsCompoundDocument(content)) return workbook::ReadBinaryWorkbook(content, path);
  if (content.startsWith("PK")) return workbook::ReadOpenXmlWorkbook(content, path);
  throw workbook::Unreadable(path, "tā nav darba burtnīca");
}

}  // namespace meldrux
