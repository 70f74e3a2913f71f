#include "bench/bench_counts.h"

#include <sys/resource.h>
#include <zip.h>

#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <iostream>
#include <memory>
#include <vector>

#include "bench/bench_measure.h"
#include "bench/bench_workbooks.h"
#include "platform/formats/zip.h"
#include "platform/host/error.h"
#include "platform/host/files.h"

namespace meldrux {
namespace {

constexpr char kRelationshipsHead[] =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
constexpr char kRelationshipType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

QByteArray Relationship(const QByteArray& id, const QByteArray& type, const QByteArray& target) {
  return R"(<Relationship Id=")" + id + R"(" Type=")" + kRelationshipType + type + R"(" Target=")" +
         target + R"("/>)";
}

// `count` more relationships after those given, each of its own name.
QByteArray Relationships(const QByteArray& given, qint64 count) {
  QByteArray part = kRelationshipsHead + given;
  part.reserve(part.size() + count * 24 + 20);
  for (qint64 i = 0; i < count; ++i) part += "<Relationship Id=\"" + QByteArray::number(i) + "\"/>";
  return part + "</Relationships>";
}

struct Part {
  QByteArray name;
  QByteArray content;
};

// A package of these parts, and of `empty_entries` entries more that hold nothing.
void WritePackage(const QString& path, const std::vector<Part>& parts, qint64 empty_entries = 0) {
  int code = 0;
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
      zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code), zip_discard);
  if (!archive) throw Error("Neizdevās izveidot " + path);
  const auto add = [&](const QByteArray& name, const QByteArray& content) {
    zip_source_t* source =
        zip_source_buffer(archive.get(), content.constData(), zip_uint64_t(content.size()), 0);
    const zip_int64_t entry =
        source ? zip_file_add(archive.get(), name.constData(), source, ZIP_FL_OVERWRITE) : -1;
    // The library packs at its best by default, which takes minutes for a part of hundreds of
    // megabytes of two letters; the usual level packs nearly as tight in seconds.
    if (entry < 0 ||
        zip_set_file_compression(archive.get(), zip_uint64_t(entry), ZIP_CM_DEFLATE, 6) < 0) {
      throw Error("Neizdevās izveidot " + path);
    }
  };
  for (const Part& part : parts) add(part.name, part.content);
  const QByteArray nothing;
  for (qint64 i = 0; i < empty_entries; ++i) add("e/" + QByteArray::number(i), nothing);
  if (zip_close(archive.get()) != 0) throw Error("Neizdevās izveidot " + path);
  std::ignore = archive.release();
}

// A workbook of one sheet: its parts, each replaced by one given.
std::vector<Part> Workbook(std::vector<Part> given) {
  std::vector<Part> parts = {
      {"[Content_Types].xml",
       R"(<?xml version="1.0" encoding="UTF-8"?>)"
       R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
      {"_rels/.rels", Relationships(Relationship("rId1", "officeDocument", "xl/workbook.xml"), 0)},
      {"xl/workbook.xml",
       R"(<?xml version="1.0" encoding="UTF-8"?>)"
       R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
       R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
       R"(<sheets><sheet name="Lapa1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       Relationships(Relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                         Relationship("rId2", "styles", "styles.xml"),
                     0)},
      {"xl/styles.xml",
       R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>)"},
      {"xl/worksheets/sheet1.xml",
       R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
       R"(<sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData></worksheet>)"},
  };
  for (Part& part : given) {
    for (Part& own : parts) {
      if (own.name == part.name) own.content = std::move(part.content);
    }
  }
  return parts;
}

QByteArray Styles(const QByteArray& inside) {
  return R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
         inside + "</styleSheet>";
}

QByteArray Repeated(const QByteArray& start, qint64 count, const QByteArray& end) {
  QByteArray text;
  text.reserve(count * (start.size() + 8 + end.size()));
  for (qint64 i = 0; i < count; ++i) text += start + QByteArray::number(i * 7919 % 1'000'003) + end;
  return text;
}

// Declarations of `count` namespaces, "n0" to the last.
QByteArray Namespaces(int count) {
  QByteArray declarations;
  for (int i = 0; i < count; ++i) {
    declarations += " xmlns:n" + QByteArray::number(i) + "=\"u" + QByteArray::number(i) + "\"";
  }
  return declarations;
}

QByteArray SheetOf(const QByteArray& root_declarations, const QByteArray& data) {
  return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")" +
         root_declarations + R"(><sheetData><row r="1"><c r="A1"><v>1</v></c></row>)" + data +
         "</sheetData></worksheet>";
}

// An archive of empty entries, stored, written from its records up: a library writing it one entry
// at a time would take minutes.
QByteArray ArchiveOfEmptyEntries(quint32 count) {
  const auto little16 = [](quint16 value) {
    QByteArray bytes(2, 0);
    qToLittleEndian(value, bytes.data());
    return bytes;
  };
  const auto little32 = [](quint32 value) {
    QByteArray bytes(4, 0);
    qToLittleEndian(value, bytes.data());
    return bytes;
  };
  QByteArray local;
  QByteArray directory;
  for (quint32 i = 0; i < count; ++i) {
    const QByteArray name = QByteArray::number(i);
    const quint32 at = quint32(local.size());
    const QByteArray common = little16(20) + little16(0) + little16(0) + little16(0) + little16(0) +
                              little32(0) + little32(0) + little32(0) +
                              little16(quint16(name.size())) + little16(0);
    local += "PK\x03\x04" + common + name;
    directory += "PK\x01\x02" + little16(20) + common + little16(0) + little16(0) + little16(0) +
                 little32(0) + little32(at) + name;
  }
  // More than 65,535 entries: the end record's count is cut, as the format's larger record would
  // tell; the directory's own size and place stand.
  const quint32 directory_at = quint32(local.size());
  return local + directory + "PK\x05\x06" + little16(0) + little16(0) +
         little16(quint16(std::min<quint32>(count, 0xFFFF))) +
         little16(quint16(std::min<quint32>(count, 0xFFFF))) + little32(quint32(directory.size())) +
         little32(directory_at) + little16(0);
}

}  // namespace

QStringList BenchCountKinds() {
  return {"relationships",   "both-relationships", "number-formats",       "cell-styles",
          "entries",         "namespaces",         "namespaces-in-bounds", "xls-styles",
          "archive-entries", "long-targets",       "long-format"};
}

bool WriteBenchCount(const QString& kind, const QString& path) {
  const QByteArray book_links = Relationship("rId1", "worksheet", "worksheets/sheet1.xml");
  if (kind == "relationships") {
    WritePackage(path,
                 Workbook({{"xl/_rels/workbook.xml.rels", Relationships(book_links, 8'500'000)}}));
  } else if (kind == "both-relationships") {
    WritePackage(path,
                 Workbook({{"_rels/.rels",
                            Relationships(Relationship("rId1", "officeDocument", "xl/workbook.xml"),
                                          4'000'000)},
                           {"xl/_rels/workbook.xml.rels", Relationships(book_links, 4'000'000)}}));
  } else if (kind == "number-formats") {
    WritePackage(path, Workbook({{"xl/styles.xml", Styles("<numFmts>" +
                                                          Repeated("<numFmt numFmtId=\"", 6'000'000,
                                                                   "\" formatCode=\"0\"/>") +
                                                          "</numFmts>")}}));
  } else if (kind == "cell-styles") {
    WritePackage(path,
                 Workbook({{"xl/styles.xml",
                            Styles("<cellXfs>" + Repeated("<xf numFmtId=\"", 6'000'000, "\"/>") +
                                   "</cellXfs>")}}));
  } else if (kind == "entries") {
    WritePackage(path, Workbook({}), 600'000);
  } else if (kind == "namespaces") {
    QByteArray nested;
    for (int level = 0; level < 250; ++level) nested += "<n0:x" + Namespaces(99) + ">";
    // The prefixed names within, each looked up among all the declarations around it.
    nested += QByteArray("<n0:y/>").repeated(20'000);
    for (int level = 0; level < 250; ++level) nested += "</n0:x>";
    WritePackage(path, Workbook({{"xl/worksheets/sheet1.xml", SheetOf({}, nested)}}));
  } else if (kind == "namespaces-in-bounds") {
    WritePackage(
        path, Workbook({{"xl/worksheets/sheet1.xml",
                         SheetOf(Namespaces(99), Repeated("<n0:y n0:a=\"", 2'000'000, "\"/>"))}}));
  } else if (kind == "xls-styles") {
    const QByteArray style = BiffRecord(0x00E0, QByteArray(4, 0));
    QByteArray records;
    records.reserve(7'000'000 * style.size());
    for (int i = 0; i < 7'000'000; ++i) records += style;
    // The style records belong before the sheet's; the globals of the stream are its first part.
    const QByteArray stream = BiffStream({});
    const qsizetype first_end = stream.indexOf(BiffRecord(0x000A, {}));
    QByteArray globals = stream.left(first_end) + records + stream.mid(first_end);
    // The sheet's place in the stream moved with the records.
    const qsizetype sheet = globals.indexOf(QByteArray::fromHex("8500"));
    qToLittleEndian<quint32>(
        quint32(qFromLittleEndian<quint32>(globals.constData() + sheet + 4) + records.size()),
        globals.data() + sheet + 4);
    WriteCompoundDocument(path, globals);
  } else if (kind == "long-targets") {
    // Of two letters at random, so that the part packs as little as a sheet's text does.
    QByteArray links = book_links;
    quint32 random = 1;
    for (int i = 0; i < 250; ++i) {
      QByteArray target(1'000'000, 'a');
      for (char& letter : target) {
        random = random * 1664525u + 1013904223u;
        if (random >> 31) letter = 'b';
      }
      links += Relationship("t" + QByteArray::number(i), "image", target);
    }
    WritePackage(path, Workbook({{"xl/_rels/workbook.xml.rels", Relationships(links, 0)}}));
  } else if (kind == "long-format") {
    // A bracket and a quote in turn, neither ever closed: each was once looked for to the end.
    WritePackage(path,
                 Workbook({{"xl/styles.xml",
                            Styles(R"(<numFmts><numFmt numFmtId="200" formatCode=')" +
                                   QByteArray("[\"").repeated(500'000) +
                                   R"('/></numFmts><cellXfs><xf numFmtId="200"/></cellXfs>)")}}));
  } else if (kind == "archive-entries") {
    WriteWholeFile(path, ArchiveOfEmptyEntries(1'000'000));
  } else {
    return false;
  }
  return true;
}

void CheckBenchArchive(const QString& path) {
  std::cout << "working" << std::endl;
  QElapsedTimer timer;
  timer.start();
  // What the backup asks before it replaces the file at its archive path: an archive of ours holds
  // the one backup file.
  const QStringList names = ZipEntryNames(path, 1);
  const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  std::cout << (names == QStringList{"meldrux.gbk"} ? "outcome=\"an archive of ours\""
                                                    : "outcome=\"refused: no archive of ours\"")
            << '\n'
            << "seconds=" << QString::number(seconds, 'f', 3).toStdString()
            << " peak_rss_mb=" << PeakMegabytes() << std::endl;
}

}  // namespace meldrux
