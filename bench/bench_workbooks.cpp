#include "bench/bench_workbooks.h"

#include <zip.h>

#include <QFile>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/formats/workbook.h"
#include "platform/host/error.h"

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

QByteArray Cell(const QByteArray& reference, qint64 value) {
  return "<c r=\"" + reference + "\"><v>" + QByteArray::number(value) + "</v></c>";
}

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
  return {"real", "bomb", "strings", "far-column", "far-row", "right-column"};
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
    constexpr qint64 kStrings = 30'000'000;
    constexpr qint64 kAPiece = 100'000;
    WritePackage(
        path,
        Once(kSheetHead + QByteArray(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)") +
             kSheetTail),
        Repeated(R"(<?xml version="1.0" encoding="UTF-8"?>)"
                 R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                 R"(count="30000000" uniqueCount="30000000">)",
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
  } else {
    return false;
  }
  return true;
}

}  // namespace meldrux
