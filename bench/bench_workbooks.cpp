#include "bench/bench_workbooks.h"

#include <zip.h>

#include <QFile>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include "platform/formats/workbook.h"
#include "platform/host/error.h"
#include "platform/host/files.h"

namespace meldrux {
namespace {

// The next piece of a part; empty at its end.
using Pieces = std::function<QByteArray()>;

// Feeds the archive a part piece by piece, so that one of gigabytes is never held whole.
class PartSource {
 public:
  explicit PartSource(Pieces pieces) : pieces_(std::move(pieces)) {}

  static zip_int64_t Callback(void* self, void* data, zip_uint64_t size, zip_source_cmd_t command) {
    return static_cast<PartSource*>(self)->Serve(data, size, command);
  }

 private:
  zip_int64_t Serve(void* data, zip_uint64_t size, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_OPEN:
      case ZIP_SOURCE_CLOSE:
        return 0;
      case ZIP_SOURCE_READ: {
        while (at_ >= piece_.size()) {
          piece_ = pieces_();
          at_ = 0;
          if (piece_.isEmpty()) return 0;
        }
        const auto count = std::min<qsizetype>(qsizetype(size), piece_.size() - at_);
        std::memcpy(data, piece_.constData() + at_, size_t(count));
        at_ += count;
        return count;
      }
      case ZIP_SOURCE_STAT:
        zip_stat_init(static_cast<zip_stat_t*>(data));
        return sizeof(zip_stat_t);
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&error_, data, size);
      case ZIP_SOURCE_FREE:
        delete this;
        return 0;
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
      default:
        zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }

  Pieces pieces_;
  QByteArray piece_;
  qsizetype at_ = 0;
  zip_error_t error_{};
};

// The whole text once.
Pieces Once(QByteArray text) {
  return [text = std::move(text), given = false]() mutable {
    if (given) return QByteArray();
    given = true;
    return text;
  };
}

// The head, then `count` pieces that `piece` makes of their number, then the tail.
Pieces Repeated(QByteArray head, qint64 count, std::function<QByteArray(qint64)> piece,
                QByteArray tail) {
  return [=, at = qint64(-1)]() mutable {
    ++at;
    if (at == 0) return head;
    if (at <= count) return piece(at - 1);
    if (at == count + 1) return tail;
    return QByteArray();
  };
}

constexpr char kSheetHead[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
constexpr char kSheetTail[] = "</sheetData></worksheet>";

// A package of one sheet, and of a table of texts when there is one.
void WritePackage(const QString& path, Pieces sheet, Pieces strings = {}) {
  const bool shared = bool(strings);
  std::vector<std::pair<QString, Pieces>> parts = {
      {"[Content_Types].xml",
       Once(QByteArray(
           R"(<?xml version="1.0" encoding="UTF-8"?>)"
           R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
           R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
           R"(<Default Extension="xml" ContentType="application/xml"/>)"
           R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
           R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
           R"(</Types>)"))},
      {"_rels/.rels",
       Once(
           R"(<?xml version="1.0" encoding="UTF-8"?>)"
           R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
           R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
           R"(</Relationships>)")},
      {"xl/workbook.xml",
       Once(R"(<?xml version="1.0" encoding="UTF-8"?>)"
            R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
            R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
            R"(<sheets><sheet name="Lapa1" sheetId="1" r:id="rId1"/></sheets></workbook>)")},
      {"xl/_rels/workbook.xml.rels",
       Once(
           QByteArray(
               R"(<?xml version="1.0" encoding="UTF-8"?>)"
               R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
               R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)") +
           (shared
                ? R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
                : "") +
           "</Relationships>")},
      {"xl/worksheets/sheet1.xml", std::move(sheet)},
  };
  if (shared) parts.emplace_back("xl/sharedStrings.xml", std::move(strings));

  int code = 0;
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
      zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code), zip_discard);
  if (!archive) throw Error("Neizdevās izveidot " + path);
  for (auto& [name, pieces] : parts) {
    auto* source = new PartSource(std::move(pieces));
    zip_source_t* zipped = zip_source_function(archive.get(), &PartSource::Callback, source);
    if (!zipped) {
      delete source;
      throw Error("Neizdevās izveidot " + path);
    }
    if (zip_file_add(archive.get(), qUtf8Printable(name), zipped, ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(zipped);
      throw Error(QString("Neizdevās izveidot %1: %2").arg(path, zip_strerror(archive.get())));
    }
  }
  if (zip_close(archive.get()) != 0) {
    throw Error(QString("Neizdevās izveidot %1: %2").arg(path, zip_strerror(archive.get())));
  }
  std::ignore = archive.release();  // Closing has freed it.
}

// The table of texts opened, up to its attributes, which the caller gives and closes.
constexpr char kStringsHead[] =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";

// A package whose sheet is one cell, the first of the texts that `strings` gives.
void WriteSharedTexts(const QString& path, Pieces strings) {
  WritePackage(path,
               Once(kSheetHead + QByteArray(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)") +
                    kSheetTail),
               std::move(strings));
}

QByteArray Cell(const QByteArray& reference, qint64 value) {
  return "<c r=\"" + reference + "\"><v>" + QByteArray::number(value) + "</v></c>";
}

// The head of a part with a document type definition before its root element.
QByteArray WithDefinition(const QByteArray& root, const QByteArray& declarations) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><!DOCTYPE )" + root + " [" + declarations + "]>";
}

// An entity of 4,000 letters, used 300,000 times in one text.
QByteArray EntityText() {
  QByteArray uses;
  for (int i = 0; i < 300'000; ++i) uses += "&e;";
  return "<t>" + uses + "</t>";
}
QByteArray EntityDeclaration() { return "<!ENTITY e \"" + QByteArray(4'000, 'x') + "\">"; }

// Letters that pack some forty times: a run of one letter and a few drawn at random.
class Letters {
 public:
  QByteArray Next(qsizetype size) {
    QByteArray letters(size, 'a');
    for (qsizetype at = 0; at < size; at += 250) {
      for (qsizetype i = at; i < std::min(size, at + 5); ++i)
        letters[i] = char('a' + random_() % 26);
    }
    return letters;
  }

 private:
  std::mt19937 random_{36};
};

}  // namespace

template <class T>
static QByteArray Little(T value) {
  QByteArray bytes(sizeof value, 0);
  qToLittleEndian(value, bytes.data());
  return bytes;
}

QByteArray BiffRecord(quint16 type, const QByteArray& data) {
  return Little(type) + Little(quint16(data.size())) + data;
}

static QByteArray BiffNumber(quint16 row, quint16 column, double value) {
  return BiffRecord(0x0203, Little(row) + Little(column) + Little(quint16(15)) + Little(value));
}

// The workbook stream of one sheet that holds these records.
QByteArray BiffStream(const QByteArray& cells) {
  const auto begin = [](quint16 kind) {
    return BiffRecord(0x0809, Little(quint16(0x0600)) + Little(kind) + QByteArray(12, 0));
  };
  const auto sheet = [](quint32 at) {
    return BiffRecord(0x0085, Little(at) + QByteArray::fromHex("00000500") + "Lapa1");
  };
  const QByteArray end = BiffRecord(0x000A, {});
  const qsizetype globals = (begin(5) + sheet(0) + end).size();
  return begin(5) + sheet(quint32(globals)) + end + begin(0x10) + cells + end;
}

// A compound document of sectors of 4 KB that holds the stream as "Workbook", and nothing else.
void WriteCompoundDocument(const QString& path, const QByteArray& stream) {
  constexpr qsizetype kSector = 4096;
  constexpr quint32 kEnd = 0xFFFFFFFE;
  const auto padded = [](QByteArray data) {
    data.append(QByteArray((kSector - data.size() % kSector) % kSector, 0));
    return data;
  };
  const auto entry = [](const QString& name, quint8 kind, quint32 start, quint32 size) {
    QByteArray utf16(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
    utf16 += QByteArray(2, 0);
    const auto length = quint16(utf16.size());
    utf16.resize(64, 0);
    return utf16 + Little(length) + char(kind) + char(1) + QByteArray(12, char(0xFF)) +
           QByteArray(36, 0) + Little(start) + Little(size) + QByteArray(4, 0);
  };
  const QByteArray data = padded(stream);
  const QByteArray directory =
      padded(entry("Root Entry", 5, kEnd, 0) + entry("Workbook", 2, 0, quint32(stream.size())));
  const qsizetype sectors = data.size() / kSector;
  const qsizetype per_sector = kSector / 4;
  qsizetype table_sectors = 1;
  while (sectors + 1 + table_sectors > table_sectors * per_sector) ++table_sectors;
  if (table_sectors > 109) throw Error("Neizdevās izveidot " + path);
  QByteArray table;
  for (qsizetype i = 0; i < sectors; ++i) table += Little(quint32(i + 1 < sectors ? i + 1 : kEnd));
  table += Little(kEnd);  // The directory's one sector.
  for (qsizetype i = 0; i < table_sectors; ++i) table += Little(quint32(0xFFFFFFFD));
  while (table.size() < table_sectors * kSector) table += Little(quint32(0xFFFFFFFF));
  QByteArray header = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(16, 0) +
                      Little(quint16(0x3E)) + Little(quint16(4)) + Little(quint16(0xFFFE)) +
                      Little(quint16(12)) + Little(quint16(6)) + QByteArray(6, 0);
  for (const quint32 value : {quint32(0), quint32(table_sectors), quint32(sectors), quint32(0),
                              quint32(4096), kEnd, quint32(0), kEnd, quint32(0)}) {
    header += Little(value);
  }
  for (qsizetype i = 0; i < 109; ++i) {
    header += Little(quint32(i < table_sectors ? sectors + 1 + i : 0xFFFFFFFF));
  }
  WriteWholeFile(path, padded(header) + data + directory + table);
}

namespace {

void WriteRealSheet(const QString& path) {
  constexpr int kRows = 10'000;
  constexpr int kColumns = 58;
  Workbook book;
  for (int column = 0; column < kColumns; ++column) book.Set(0, column, QString("K%1").arg(column));
  for (int row = 1; row <= kRows; ++row) {
    book.Set(row, 0, row);
    for (int column = 1; column < kColumns; ++column) book.Set(row, column, row * 0.01 + column);
  }
  book.Save(path);
}

}  // namespace

QStringList BenchWorkbookKinds() {
  return {"real",         "bomb",     "strings",         "far-column", "far-row",
          "right-column", "entities", "inline-entities", "defaults",   "empty-cells",
          "long-text",    "texts",    "xls-unknown",     "xls-empty",  "xls-rewritten"};
}

bool WriteBenchWorkbook(const QString& kind, const QString& path) {
  const QByteArray heading = R"(<row r="1"><c r="A1"><v>1</v></c></row>)";
  if (kind == "real") {
    WriteRealSheet(path);
  } else if (kind == "bomb") {
    // The same row again and again, a megabyte a piece, packs a thousandfold.
    QByteArray rows;
    while (rows.size() < (1 << 20)) rows += "<row><c><v>1</v></c></row>";
    WritePackage(path, Repeated(
                           kSheetHead, 2048, [rows](qint64) { return rows; }, kSheetTail));
  } else if (kind == "strings") {
    constexpr qint64 kStrings = 22'000'000;
    constexpr qint64 kAPiece = 100'000;
    WriteSharedTexts(path,
                     Repeated(
                         kStringsHead + QByteArray(R"( count="22000000" uniqueCount="22000000">)"),
                         kStrings / kAPiece,
                         [](qint64 piece) {
                           QByteArray texts;
                           for (qint64 i = piece * kAPiece; i < (piece + 1) * kAPiece; ++i) {
                             texts += "<si><t>" + QByteArray::number(i) + "</t></si>";
                           }
                           return texts;
                         },
                         "</sst>"));
  } else if (kind == "far-column") {
    WritePackage(path, Once(kSheetHead + heading + "<row r=\"2\">" + Cell("ZZZZZZ2", 1) + "</row>" +
                            kSheetTail));
  } else if (kind == "far-row") {
    WritePackage(path, Once(kSheetHead + heading + "<row r=\"2000000000\">" +
                            Cell("A2000000000", 1) + "</row>" + kSheetTail));
  } else if (kind == "right-column") {
    constexpr qint64 kRows = 200'000;
    constexpr qint64 kAPiece = 1'000;
    WritePackage(
        path, Repeated(
                  kSheetHead + heading, kRows / kAPiece,
                  [](qint64 piece) {
                    QByteArray rows;
                    for (qint64 row = piece * kAPiece + 2; row < (piece + 1) * kAPiece + 2; ++row) {
                      const QByteArray number = QByteArray::number(row);
                      rows += "<row r=\"" + number + "\">" + Cell("XFD" + number, row) + "</row>";
                    }
                    return rows;
                  },
                  kSheetTail));
  } else if (kind == "entities") {
    WriteSharedTexts(
        path, Once(WithDefinition("sst", EntityDeclaration()) +
                   R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                   "<si>" +
                   EntityText() + "</si></sst>"));
  } else if (kind == "inline-entities") {
    WritePackage(path, Once(WithDefinition("worksheet", EntityDeclaration()) +
                            QByteArray(kSheetHead).mid(QByteArray(kSheetHead).indexOf("?>") + 2) +
                            R"(<row r="1"><c r="A1" t="inlineStr"><is>)" + EntityText() +
                            "</is></c></row>" + kSheetTail));
  } else if (kind == "defaults") {
    // Attributes given by default to an element that the sheet never uses.
    QByteArray attributes = "<!ATTLIST unused";
    for (int i = 0; i < 200'000; ++i) attributes += " a" + QByteArray::number(i) + " CDATA \"1\"";
    attributes += ">";
    QByteArray rows;
    for (int row = 1; row <= 20'000; ++row) {
      rows += "<row>";
      for (int column = 0; column < 5; ++column)
        rows += "<c><v>" + QByteArray::number(row) + "</v></c>";
      rows += "</row>";
    }
    WritePackage(path, Once(WithDefinition("worksheet", attributes) +
                            QByteArray(kSheetHead).mid(QByteArray(kSheetHead).indexOf("?>") + 2) +
                            rows + kSheetTail));
  } else if (kind == "empty-cells") {
    // 17 million cells without references in rows of a thousand, a value in every 25th.
    constexpr qint64 kRows = 17'000;
    WritePackage(path, Repeated(
                           kSheetHead, kRows,
                           [random = std::make_shared<std::mt19937>(36)](qint64) {
                             QByteArray row = "<row>";
                             for (int cell = 0; cell < 1'000; ++cell) {
                               row += cell % 25 == 0
                                          ? "<c><v>" + QByteArray::number((*random)()) + "</v></c>"
                                          : QByteArray("<c/>");
                             }
                             return row + "</row>";
                           },
                           kSheetTail));
  } else if (kind == "long-text") {
    constexpr qint64 kPieces = 247;
    WriteSharedTexts(path, Repeated(
                               kStringsHead + QByteArray("><si><t>"), kPieces,
                               [letters = std::make_shared<Letters>()](qint64) {
                                 return letters->Next(1 << 20);
                               },
                               "</t></si></sst>"));
  } else if (kind == "texts") {
    constexpr qint64 kTexts = 990'000;
    constexpr qint64 kAPiece = 1'000;
    WriteSharedTexts(path, Repeated(
                               kStringsHead + QByteArray(">"), kTexts / kAPiece,
                               [letters = std::make_shared<Letters>()](qint64) {
                                 QByteArray texts;
                                 for (qint64 i = 0; i < kAPiece; ++i) {
                                   texts += "<si><t>" + letters->Next(236) + "</t></si>";
                                 }
                                 return texts;
                               },
                               "</sst>"));
  } else if (kind == "xls-unknown" || kind == "xls-empty") {
    // Four million records of a kind that no reader knows, after a heading and a row of one cell.
    const QByteArray unknown = BiffRecord(0x0FFF, kind == "xls-empty" ? "" : "x");
    QByteArray cells = BiffNumber(0, 0, 1) + BiffNumber(1, 0, 1);
    cells.reserve(cells.size() + 4'000'000 * unknown.size());
    for (int i = 0; i < 4'000'000; ++i) cells += unknown;
    WriteCompoundDocument(path, BiffStream(cells));
  } else if (kind == "xls-rewritten") {
    // Two cells of one row, written in turn 1.2 million times.
    QByteArray cells = BiffNumber(0, 0, 1);
    for (int i = 0; i < 1'200'000; ++i) cells += BiffNumber(1, quint16(i % 2), i);
    WriteCompoundDocument(path, BiffStream(cells));
  } else {
    return false;
  }
  return true;
}

}  // namespace meldrux
