#include "bench/bench_incoming.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QTextDocument>
#include <QVBoxLayout>

#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QtEndian>
#include <functional>
#include <iostream>
#include <map>

#include "bench/bench_counts.h"
#include "bench/bench_measure.h"
#include "core/data_module.h"
#include "core/ui/printouts.h"
#include "import/archive_imports.h"
#include "import/file_imports.h"
#include "platform/db/database.h"
#include "platform/formats/dbase.h"
#include "platform/formats/rtf.h"
#include "platform/host/error.h"
#include "platform/host/files.h"
#include "platform/host/prompts.h"
#include "platform/host/seam.h"
#include "platform/printing/page.h"
#include "platform/widgets/db_controls.h"
#include "reports/revenue/employee_notices.h"
#include "userreports/report_run.h"

namespace meldrux {
namespace {

void Report(const QString& told, const QElapsedTimer& timer) {
  std::cout << "outcome=\"" << QString(told).replace('\n', ' ').toStdString() << "\"\n"
            << "seconds=" << QString::number(timer.nsecsElapsed() / 1e9, 'f', 3).toStdString()
            << " peak_rss_mb=" << PeakMegabytes() << std::endl;
}

// A dBASE table of `fields` fields of one width, named F1, F2, ..., and records of blanks that are
// `record_length` long.
QByteArray DbaseOf(int fields, int width, int records, int record_length) {
  const int header_length = 32 + 32 * fields + 1;
  QByteArray bytes(32, '\0');
  bytes[0] = 0x03;
  qToLittleEndian<quint32>(records, bytes.data() + 4);
  qToLittleEndian<quint16>(header_length, bytes.data() + 8);
  qToLittleEndian<quint16>(record_length, bytes.data() + 10);
  for (int field = 1; field <= fields; ++field) {
    QByteArray descriptor = ("F" + QByteArray::number(field)).leftJustified(11, '\0');
    descriptor += 'N';
    descriptor += QByteArray(4, '\0');
    descriptor += char(width);
    descriptor += QByteArray(15, '\0');
    bytes += descriptor;
  }
  bytes += '\r';
  bytes += QByteArray(qint64(record_length) * records, ' ');
  bytes += '\x1A';
  return bytes;
}

// A CSV time sheet of every employee, 8 hours a day, each line with `trailing` empty cells more.
QByteArray WideCsv(int header_cells, int trailing) {
  QByteArray days;
  for (int day = 1; day <= OpenMonthEnd().day(); ++day) days += ";" + QByteArray::number(day);
  QByteArray file = "Tabeles nr;Vārds" + days + ";Sv;Virs;Nakts" +
                    QByteArray(header_cells, ';').replace(";", ";x") + "\r\n";
  const QByteArray hours = QByteArray(";8").repeated(OpenMonthEnd().day()) + ";0;0;0" +
                           QByteArray(trailing, ';') + "\r\n";
  for (const Row& card : Db().Select("SELECT tab_nr FROM n_kadri ORDER BY isn")) {
    file += card.Text("TAB_NR").toUtf8() + ";Anna" + hours;
  }
  return file;
}

QByteArray OneLine(const QByteArray& start, qint64 size) {
  return start + QByteArray(size - start.size(), 'x');
}

// The first employee's personal code, as a state file gives it.
QByteArray FirstPersonalCode() {
  return Db()
      .SelectValue("SELECT FIRST 1 per_kods FROM n_kadri ORDER BY isn")
      .toString()
      .remove(u'-')
      .toUtf8();
}

// A file of `size` bytes that is all one value: `start`, letters, then `end`.
QByteArray OneValue(const QByteArray& start, const QByteArray& end, qint64 size) {
  return start + QByteArray(size - start.size() - end.size(), 'x') + end;
}

// The first employee's booklet, his dependant's name 60 MB long.
QByteArray BookletOfOneValue() {
  return OneValue("<gigv>\r\n<pers_kods>" + FirstPersonalCode() +
                      "</pers_kods>\r\n<datums_no>2024-01-01</datums_no>\r\n"
                      "<apgadajamais>\r\n<datums_no>2024-01-01</datums_no>\r\n<vards_uzvards>",
                  "</vards_uzvards>\r\n</apgadajamais>\r\n</gigv>\r\n", 60 << 20);
}

// The first employee's certificate, its number 60 MB long.
QByteArray CertificateOfOneValue() {
  return OneValue("<CertificateData>\r\n<PersonID>" + FirstPersonalCode() +
                      "</PersonID>\r\n<StartDate>2024-01-08</StartDate>\r\n"
                      "<EndDate>2024-01-09</EndDate>\r\n<RegistrationNumber>",
                  "</RegistrationNumber>\r\n</CertificateData>\r\n", 60 << 20);
}

// The state's files at and past their bounds of lines a record and of a value's length. A booklet
// record or a certificate may hold at most 1,000 lines; the real ones hold some 30.
constexpr int kLinesARecord = 1000;

// The first employee's booklet record, its personal code given again on every line, `size` bytes.
QByteArray BookletOfRepeatedCode(qint64 size) {
  const QByteArray line = "<pers_kods>" + FirstPersonalCode() + "</pers_kods>\r\n";
  return "<gigv>\r\n" + line.repeated((size - 20) / line.size()) + "</gigv>\r\n";
}

// Records of `lines` lines each between their tags, the employees in turn, each record filled with
// dependants of their own from one day, until the records and their dependants are as many as a
// file may bring.
QByteArray BookletsOfLongRecords(int lines) {
  QByteArray file = "<gigvs>\r\n";
  const Rows cards = Db().Select("SELECT per_kods FROM n_kadri ORDER BY isn");
  int entries = 0;
  for (int record = 0; entries < 50000; ++record) {
    const QByteArray code = cards[record % cards.size()].Text("PER_KODS").remove(u'-').toUtf8();
    file += "<gigv>\r\n<pers_kods>" + code + "</pers_kods>\r\n<numurs_reg>GR-" +
            QByteArray::number(record) + "</numurs_reg>\r\n<datums_no>2024-01-01</datums_no>\r\n";
    int used = 3;  // Of the record's lines between its tags.
    ++entries;
    for (int dependant = 0; used + 4 <= lines && entries < 50000; ++dependant, ++entries) {
      file += "<apgadajamais>\r\n<vards_uzvards>B\xc4\x93rns " + QByteArray::number(dependant) +
              "</vards_uzvards>\r\n<datums_no>2024-01-01</datums_no>\r\n</apgadajamais>\r\n";
      used += 4;
    }
    file += QByteArray("\r\n").repeated(lines - used) + "</gigv>\r\n";
  }
  return file + "</gigvs>\r\n";
}

// The first employee's booklet, its number one letter longer than the card keeps.
QByteArray BookletOfLongNumber() {
  return "<gigv>\r\n<pers_kods>" + FirstPersonalCode() + "</pers_kods>\r\n<numurs_reg>" +
         QByteArray(16, '7') + "</numurs_reg>\r\n<datums_no>2024-01-01</datums_no>\r\n</gigv>\r\n";
}

// One certificate: a status of a thousand Latvian letters, then `size` bytes of its personal code
// on every line.
QByteArray CertificateOfRepeatedCode(qint64 size) {
  const QByteArray line = "<PersonID>" + FirstPersonalCode() + "</PersonID>\r\n";
  return "<CertificateData>\r\n<StatusText>" + QByteArray("\xc4\x81").repeated(1000) +
         "</StatusText>\r\n" + line.repeated((size - 2100) / line.size()) +
         "</CertificateData>\r\n";
}

// Certificates of `lines` lines each between their tags, the employees in turn, two days each a
// week apart, each with a status of Latvian letters: as many as fit in 63 MB, or as a file may
// bring.
QByteArray CertificatesOfLongRecords(int lines) {
  const Rows cards = Db().Select("SELECT per_kods FROM n_kadri ORDER BY isn");
  QByteArray file = "<Certificates>\r\n";
  for (int at = 0; at < 40000; ++at) {
    const QByteArray code = cards[at % cards.size()].Text("PER_KODS").remove(u'-').toUtf8();
    const QDate start = QDate(2010, 1, 4).addDays(7 * qint64(at / cards.size()));
    QByteArray certificate = "<CertificateData>\r\n<PersonID>" + code +
                             "</PersonID>\r\n<RegistrationNumber>L" + QByteArray::number(at) +
                             "</RegistrationNumber>\r\n<CertificateType>A</CertificateType>\r\n"
                             "<StartDate>" +
                             start.toString(Qt::ISODate).toUtf8() + "</StartDate>\r\n<EndDate>" +
                             start.addDays(1).toString(Qt::ISODate).toUtf8() +
                             "</EndDate>\r\n<StatusText>Akt\xc4\xabva</StatusText>\r\n";
    certificate += QByteArray("\r\n").repeated(lines - 6) + "</CertificateData>\r\n";
    if (file.size() + certificate.size() > (63 << 20)) break;
    file += certificate;
  }
  return file + "</Certificates>\r\n";
}

// For each employee `each` certificates, in turn as long as a certificate may run (36 months less
// a day) or `months` long, the first from the open month's fourth day and each next after the one
// before: the most time sheets that certificates within their bounds make; and with `months` past
// the bound, the first employee's certificate refused.
QByteArray CertificatesOfLongPeriods(int each, int months) {
  const Rows cards = Db().Select("SELECT per_kods FROM n_kadri ORDER BY isn");
  QByteArray file = "<Certificates>\r\n";
  int number = 0;
  for (const Row& card : cards) {
    const QByteArray code = card.Text("PER_KODS").remove(u'-').toUtf8();
    QDate start = OpenMonth().addDays(3);
    for (int at = 0; at < each; ++at) {
      const QDate end = start.addMonths(months).addDays(-1);
      file += "<CertificateData>\r\n<PersonID>" + code + "</PersonID>\r\n<RegistrationNumber>P" +
              QByteArray::number(++number) +
              "</RegistrationNumber>\r\n<CertificateType>A</CertificateType>\r\n<StartDate>" +
              start.toString(Qt::ISODate).toUtf8() + "</StartDate>\r\n<EndDate>" +
              end.toString(Qt::ISODate).toUtf8() +
              "</EndDate>\r\n<StatusText>Akt\xc4\xabva</StatusText>\r\n</CertificateData>\r\n";
      start = end.addDays(1);
    }
    if (months > 36) break;
  }
  return file + "</Certificates>\r\n";
}

// The first employee's certificate, its number one letter longer than the event keeps.
QByteArray CertificateOfLongNumber() {
  return "<CertificateData>\r\n<PersonID>" + FirstPersonalCode() +
         "</PersonID>\r\n<RegistrationNumber>" + QByteArray(51, '7') +
         "</RegistrationNumber>\r\n<StartDate>2024-01-08</StartDate>\r\n"
         "<EndDate>2024-01-09</EndDate>\r\n</CertificateData>\r\n";
}

// A document of `size` bytes or a little less: groups of one letter, bold and italic in turn, each
// group a change of look that the reader carries into the document.
QByteArray RtfOfGroups(qint64 size) {
  const QByteArray pair = "{\\b x}{\\i y}";
  QByteArray rtf = "{\\rtf1\\ansi ";
  rtf += pair.repeated((size - rtf.size() - 1) / pair.size());
  return rtf + "}";
}

// A document of `size` bytes or a little less whose font table names a font of another number in
// every few bytes, and whose text is one letter.
QByteArray RtfOfFonts(qint64 size) {
  QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl";
  for (int font = 10'000'000; rtf.size() < size - 16; ++font) {
    rtf += "{\\f" + QByteArray::number(font) + ";}";
  }
  return rtf + "}x}";
}

// A document of one more paragraph of one letter than a document may hold.
QByteArray RtfOfParagraphs() {
  return "{\\rtf1\\ansi " + QByteArray("x\\par ").repeated(100'001) + "}";
}

// A notice list of `size` bytes: its heading, then lines of one digit, the key of an employee.
QByteArray NoticesOfOneCharacter(qint64 size) {
  QByteArray list = "[Meldruxs atskaite 'Ziņas par darba ņēmējiem']\r\n";
  list += QByteArray("1\n").repeated((size - list.size()) / 2);
  return list.leftJustified(qsizetype(size), '\n');
}

// Time sheets at and past the bounds of what their imports read, of the first employee of the
// company.
int FirstTabNumber() {
  return Db().SelectValue("SELECT FIRST 1 tab_nr FROM n_kadri ORDER BY isn").toInt();
}

QByteArray CsvDays() {
  QByteArray days;
  for (int day = 1; day <= OpenMonthEnd().day(); ++day) days += ";" + QByteArray::number(day);
  return days;
}

// As many lines of his as 64 MB hold, each day "8" after blanks that fill its line to 640 bytes,
// the most that 100,000 lines of such a file may each be.
QByteArray PaddedCsv() {
  const int days = OpenMonthEnd().day();
  const QByteArray start = QByteArray::number(FirstTabNumber()) + ";Anna";
  const qsizetype cell = (640 - start.size() - 12) / days;
  const QByteArray line =
      start + (";" + QByteArray(cell - 2, ' ') + "8").repeated(days) + ";0;1;2\r\n";
  return "Tabeles nr;Vārds" + CsvDays() + ";Sv;Virs;Nakts\r\n" + line.repeated(99'999);
}

// The widest header read: 16,384 cells, those before the tab number 1,000 letters each, and then
// as many of his lines, the tab number as far along, as the rest of 64 MB holds.
QByteArray WidestCsv() {
  constexpr int kBefore = 16384 - 35;
  QByteArray file = (QByteArray(1000, 'x') + ";").repeated(kBefore) + "Tabeles nr" + CsvDays() +
                    ";Sv;Virs;Nakts\r\n";
  const QByteArray line = QByteArray(kBefore, ';') + QByteArray::number(FirstTabNumber()) +
                          QByteArray(";8").repeated(OpenMonthEnd().day()) + ";0;1;2\r\n";
  return file + line.repeated(((64 << 20) - file.size()) / line.size());
}

// As many of his lines in UTF-16 as 64 MB hold, each with a name of 300 letters of three bytes in
// UTF-8; or, with `one_line`, the header and one line of those letters.
QByteArray Utf16Csv(bool one_line) {
  QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
  const QString header = "Tabeles nr;Vārds" + QString::fromUtf8(CsvDays()) + ";Sv;Virs;Nakts\r\n";
  QByteArray file = utf16(header);
  if (one_line) {
    return file + QStringEncoder(QStringConverter::Utf16LE)(
                      QString(u'€').repeated(((64 << 20) - file.size()) / 2 - 1));
  }
  const QByteArray line = QStringEncoder(QStringConverter::Utf16LE)(
      QString::number(FirstTabNumber()) + ";" + QString(u'€').repeated(300) +
      QString(";8").repeated(OpenMonthEnd().day()) + ";0;1;2\r\n");
  return file +
         line.repeated(std::min<qsizetype>(99'999, ((64 << 20) - file.size()) / line.size()));
}

// Every employee's record, without the night hours: no time sheet of this import.
QByteArray DbaseWithout(const QString& missing) {
  std::vector<DbaseField> fields;
  for (const char* name : {"tabeles", "nakts_st", "virsst"}) {
    if (name != missing) fields.push_back({name, DbaseField::Number, 6});
  }
  for (int day = 1; day <= 31; ++day)
    fields.push_back({"N" + QString::number(day), DbaseField::Number, 3});
  DbaseTable table(fields);
  for (const Row& card : Db().Select("SELECT tab_nr FROM n_kadri ORDER BY isn")) {
    std::vector<QVariant> record = {card.Int("TAB_NR"), 1};
    for (int day = 1; day <= 31; ++day) record.emplace_back(38);
    table.AddRecord(record);
  }
  return table.Bytes(OpenMonth());
}

// His record, every day 8 hours, `records` times.
QByteArray RepeatedDbase(int records) {
  std::vector<DbaseField> fields = {{"tabeles", DbaseField::Number, 6}};
  for (int day = 1; day <= 31; ++day)
    fields.push_back({"N" + QString::number(day), DbaseField::Number, 3});
  fields.push_back({"nakts_st", DbaseField::Number, 3});
  fields.push_back({"virsst", DbaseField::Number, 3});
  DbaseTable table(fields);
  std::vector<QVariant> record = {FirstTabNumber()};
  for (int day = 1; day <= 31; ++day) record.emplace_back(38);
  record.emplace_back(2);
  record.emplace_back(1);
  for (int at = 0; at < records; ++at) table.AddRecord(record);
  return table.Bytes(OpenMonth());
}

void ReadDocument() {
  QTextDocument document;
  ReadRtf(ReadRtfFile(ChooseFileToOpen({})), document);
  ShowMessage(QString("paragraphs=%1 characters=%2")
                  .arg(document.blockCount())
                  .arg(document.characterCount()));
}

void ReadNotices() {
  const Notices notices = ReadNoticeListFile(ChooseFileToOpen({}), nullptr);
  ShowMessage(QString("notices=%1").arg(notices.size()));
}

// A phone's photo of `size` pixels: light and grain, which is what makes its file as large as one.
// Written progressively, in scans of ever finer detail, when asked.
QByteArray PhonePhoto(QSize size, bool progressive = false) {
  QImage image(size, QImage::Format_RGB32);
  quint32 grain = 2654435761u;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      grain = grain * 1664525u + 1013904223u;
      const int shift = static_cast<int>(grain >> 28) - 8;
      line[x] = qRgb(std::clamp(120 + x * 100 / size.width() + shift, 0, 255),
                     std::clamp(140 + y * 80 / size.height() + shift, 0, 255), 180 + shift);
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(85);
  writer.setProgressiveScanWrite(progressive);
  writer.write(image);
  return bytes;
}

// A drawing of 300,000 lines, some 20 MB, which an image reader would lay out whole.
QByteArray DrawingOfManyPaths() {
  QByteArray bytes = R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600">)";
  for (int path = 0; path < 300'000; ++path) {
    bytes += QByteArray(R"(<path d="M%1 %2 L%3 %4 L%2 %1" stroke="black"/>)")
                 .replace("%1", QByteArray::number(path % 800))
                 .replace("%2", QByteArray::number(path % 600))
                 .replace("%3", QByteArray::number(path % 700))
                 .replace("%4", QByteArray::number(path % 500));
  }
  return bytes + "</svg>";
}

// A JPEG of a few pixels whose header claims 60000 x 60000.
QByteArray PictureClaimingHugeSize() {
  QByteArray bytes = PhonePhoto({16, 16});
  const qsizetype frame = bytes.indexOf("\xFF\xC0");
  for (int at : {5, 7}) {
    bytes[frame + at] = char(60000 >> 8);
    bytes[frame + at + 1] = char(60000 & 0xFF);
  }
  return bytes;
}

// A marker segment of a JPEG: its marker, its length and its body.
QByteArray JpegSegment(quint8 marker, const QByteArray& body) {
  QByteArray segment(4, '\xFF');
  segment[1] = char(marker);
  qToBigEndian<quint16>(body.size() + 2, segment.data() + 2);
  return segment + body;
}

// The entropy-coded bytes of a scan: bits in turn, a zero after each byte of ones, the last byte
// filled with ones.
class JpegBits {
 public:
  void Put(int value, int width) {
    for (int bit = width - 1; bit >= 0; --bit) {
      byte_ = (byte_ << 1) | ((value >> bit) & 1);
      if (++bits_ < 8) continue;
      bytes_ += char(byte_);
      if (byte_ == 0xFF) bytes_ += '\0';
      byte_ = bits_ = 0;
    }
  }
  QByteArray Take() {
    while (bits_ != 0) Put(1, 1);
    return bytes_;
  }

 private:
  QByteArray bytes_;
  int byte_ = 0;
  int bits_ = 0;
};

// The start of a JPEG of `colours` colours, each at every pixel, in the frame of that marker, up
// to its first scan: tables that code every block as nothing but a DC of 0 ("0") and an end of
// band ("0") that `end_of_band` tells the run of. With `stray_byte`, a byte before its tables
// that a decoder skips.
QByteArray JpegStart(quint8 frame, QSize size, int colours, char end_of_band, bool stray_byte) {
  QByteArray jpeg = "\xFF\xD8" + JpegSegment(0xE0, QByteArray("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
  if (stray_byte) jpeg += '\0';
  jpeg += JpegSegment(0xDB, '\0' + QByteArray(64, '\1'));
  QByteArray header(6, '\0');
  header[0] = 8;
  qToBigEndian<quint16>(size.height(), header.data() + 1);
  qToBigEndian<quint16>(size.width(), header.data() + 3);
  header[5] = char(colours);
  for (int colour = 1; colour <= colours; ++colour) {
    header += char(colour);
    header += QByteArray("\x11\0", 2);
  }
  jpeg += JpegSegment(frame, header);
  const QByteArray one_code = '\1' + QByteArray(15, '\0');
  jpeg += JpegSegment(0xC4, '\0' + one_code + '\0');
  return jpeg + JpegSegment(0xC4, '\x10' + one_code + end_of_band);
}

int JpegBlocks(QSize size) { return ((size.width() + 7) / 8) * ((size.height() + 7) / 8); }

// A progressive grey JPEG of 4000 x 3000 whose one scan of the finer detail, an end of band over
// every block, comes `scans` times: each costs its decoder a pass over the whole picture.
QByteArray JpegOfRepeatedScan(int scans) {
  const QSize size(4000, 3000);
  JpegBits dc;
  for (int block = 0; block < JpegBlocks(size); ++block) dc.Put(0, 1);
  // Ends of band of runs of at least 16,384 blocks, "0" and the run's 14 bits past that.
  JpegBits ac;
  for (int left = JpegBlocks(size); left > 0; left -= 32767) {
    ac.Put(0, 1);
    ac.Put(std::min(left, 32767) - 16384, 14);
  }
  QByteArray jpeg = JpegStart(0xC2, size, 1, '\xE0', false) +
                    JpegSegment(0xDA, QByteArray("\1\1\0\0\0\0", 6)) + dc.Take();
  return jpeg + (JpegSegment(0xDA, QByteArray("\1\1\0\1\x3F\0", 6)) + ac.Take()).repeated(scans) +
         "\xFF\xD9";
}

// A CMYK JPEG of 10000 x 10000: progressive, of one scan of the four colours' DC, with a stray
// byte before its frame; or baseline, each colour in a scan of its own. Either way its decoder
// keeps every colour sample until the last scan.
QByteArray CmykJpeg(bool progressive) {
  const QSize size(10000, 10000);
  QByteArray jpeg =
      JpegStart(progressive ? 0xC2 : 0xC0, size, 4, progressive ? '\xE0' : '\0', progressive);
  if (progressive) {
    JpegBits dc;
    for (int block = 0; block < 4 * JpegBlocks(size); ++block) dc.Put(0, 1);
    jpeg += JpegSegment(0xDA, QByteArray("\4\1\0\2\0\3\0\4\0\0\0\0", 12)) + dc.Take();
  } else {
    for (char colour = 1; colour <= 4; ++colour) {
      JpegBits scan;
      for (int block = 0; block < JpegBlocks(size); ++block) scan.Put(0, 2);
      jpeg += JpegSegment(0xDA, '\1' + (colour + QByteArray("\0\0\x3F\0", 4))) + scan.Take();
    }
  }
  return jpeg + "\xFF\xD9";
}

// A transparent PNG of 16 bits a sample.
QByteArray Png16(QSize size) {
  QImage image(size, QImage::Format_RGBA64);
  image.fill(Qt::transparent);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, "png").write(image);
  return bytes;
}

// A JPEG of 8 x 8 pixels after comments of noise that fill it to 31.9 MB, just under the bound of
// a picture's file.
QByteArray PaddedTinyJpeg() {
  const QByteArray tiny = PhonePhoto({8, 8});
  QByteArray noise(65533, '\0');
  quint32 seed = 2463534242u;
  for (char& byte : noise) {
    seed = seed * 1664525u + 1013904223u;
    byte = char(seed >> 24);
  }
  return tiny.left(2) + JpegSegment(0xFE, noise).repeated(486) + tiny.mid(2);
}

// An X pixmap of one pixel behind a table of 1.77 million colours, each named by four characters.
QByteArray PixmapOfManyColours() {
  constexpr int kColours = 1'770'000;
  QByteArray letters;
  for (char letter = '#'; letter <= '~'; ++letter) {
    if (letter != '\\') letters += letter;
  }
  const auto name = [&letters](int colour) {
    QByteArray four(4, ' ');
    for (int at = 3; at >= 0; --at, colour /= int(letters.size())) {
      four[at] = letters[colour % letters.size()];
    }
    return four;
  };
  QByteArray xpm =
      "/* XPM */\nstatic char *x[] = {\n\"1 1 " + QByteArray::number(kColours) + " 4\",\n";
  xpm.reserve(18 * kColours + 64);
  for (int colour = 0; colour < kColours; ++colour) {
    xpm += '"' + name(colour) + " c #" + QByteArray::number(colour, 16).rightJustified(6, '0') +
           "\",\n";
  }
  return xpm + "\"" + name(0) + "\"};\n";
}

// Pictures that cost the most at a bound of their own or just past it, each loaded in the photo
// window ("photo-" and its name) and as the letterhead's logo ("letterhead-" and its name).
const std::map<QString, std::function<QByteArray()>>& CostlyPictures() {
  static const std::map<QString, std::function<QByteArray()>> pictures = {
      {"scans-10000", [] { return JpegOfRepeatedScan(10'000); }},
      {"cmyk-stray-byte", [] { return CmykJpeg(true); }},
      {"cmyk-scan-a-colour", [] { return CmykJpeg(false); }},
      {"png16-4096x4096",
       [] {
         return Png16({4096, 4096});
       }},
      {"png16-5000x3000",
       [] {
         return Png16({5000, 3000});
       }},
      {"padded-8x8", PaddedTinyJpeg},
      {"pixmap-colours", PixmapOfManyColours},
  };
  return pictures;
}

// As the photo window loads a photo: read, tested and decoded at the window's size, stored in the
// employee's row and shown.
void LoadPhoto() {
  DataSet employees(
      {.sql = "SELECT FIRST 1 ISN, FOTO FROM N_KADRI ORDER BY ISN", .table = "N_KADRI"});
  employees.Open();
  QWidget window;
  auto* picture = new DbImage(employees, "FOTO");
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins({});
  layout->addWidget(picture);
  window.resize(240, 300);
  window.show();
  QApplication::processEvents();
  try {
    const QByteArray photo = picture->ReadFile(ChooseFileToOpen({}));
    employees.Edit();
    employees.Set("FOTO", photo);
    employees.Post();
    picture->repaint();
    ShowMessage(QString("shown %1 x %2 of %3 bytes")
                    .arg(picture->Picture().width())
                    .arg(picture->Picture().height())
                    .arg(photo.size()));
  } catch (const Error& error) {
    ShowMessage(error.Message());
  }
}

// The company's logo, of the file's bytes, printed on a letterhead: the printout laid out.
void PrintLetterhead() {
  Db().Execute("UPDATE N_ISI SET LOGO = :logo",
               {{"logo", ReadIncomingFile(ChooseFileToOpen({}), 32)}});
  Printout printout = LetterheadPrintout({.title = "Izziņa"});
  int pictures = 0;
  QSize held;
  for (const print::Page& page : printout.pages()) {
    for (const print::Band& band : page.bands) {
      for (const print::Item& item : band.items) {
        if (!item.is_picture()) continue;
        ++pictures;
        held = item.value.value<QImage>().size();
      }
    }
  }
  ShowMessage(
      QString("%1 logo held at %2 x %3").arg(pictures).arg(held.width()).arg(held.height()));
}

const std::map<QString, std::pair<std::function<QByteArray()>, std::function<void()>>>& Kinds() {
  static const std::map<QString, std::pair<std::function<QByteArray()>, std::function<void()>>>
      kinds = {
          {"dbf-no-width", {[] { return DbaseOf(2046, 0, 100000, 2); }, ImportDbaseTimeSheetFile}},
          {"dbf-no-tab-number",
           {[] { return DbaseOf(2046, 1, 10, 2047); }, ImportDbaseTimeSheetFile}},
          {"csv-wide",
           {[] { return WideCsv(25'000'000, 10'000); },
            [] { ImportCsvTimeSheetFile(OpenMonth()); }}},
          {"csv-one-cell",
           {[] { return OneLine("Tabeles nr;1\r\n", 60 << 20); },
            [] { ImportCsvTimeSheetFile(OpenMonth()); }}},
          {"csv-too-large",
           {[] { return OneLine("Tabeles nr;1\r\n", 65 << 20); },
            [] { ImportCsvTimeSheetFile(OpenMonth()); }}},
          {"booklets-one-line", {[] { return OneLine("<gigv>", 60 << 20); }, ImportTaxBookletFile}},
          {"booklets-one-value", {BookletOfOneValue, ImportTaxBookletFile}},
          {"booklets-too-large",
           {[] { return OneLine("<gigv>", 300 << 20); }, ImportTaxBookletFile}},
          {"certificates-one-line",
           {[] { return OneLine("<CertificateData>", 60 << 20); }, ImportSickLeaveFile}},
          {"certificates-one-value", {CertificateOfOneValue, ImportSickLeaveFile}},
          {"booklet-code-every-line",
           {[] { return BookletOfRepeatedCode(63 << 20); }, ImportTaxBookletFile}},
          {"booklets-lines-1000",
           {[] { return BookletsOfLongRecords(kLinesARecord); }, ImportTaxBookletFile}},
          {"booklets-lines-1001",
           {[] { return BookletsOfLongRecords(kLinesARecord + 1); }, ImportTaxBookletFile}},
          {"booklet-number-16", {BookletOfLongNumber, ImportTaxBookletFile}},
          {"certificate-code-every-line",
           {[] { return CertificateOfRepeatedCode(63 << 20); }, ImportSickLeaveFile}},
          {"certificates-lines-1000",
           {[] { return CertificatesOfLongRecords(kLinesARecord); }, ImportSickLeaveFile}},
          {"certificates-lines-1001",
           {[] { return CertificatesOfLongRecords(kLinesARecord + 1); }, ImportSickLeaveFile}},
          {"certificate-number-51", {CertificateOfLongNumber, ImportSickLeaveFile}},
          {"certificates-36-months",
           {[] { return CertificatesOfLongPeriods(1, 36); }, ImportSickLeaveFile}},
          {"certificates-36-months-twice",
           {[] { return CertificatesOfLongPeriods(2, 36); }, ImportSickLeaveFile}},
          {"certificate-to-9999",
           {[] { return CertificatesOfLongPeriods(1, (9999 - 2024) * 12); }, ImportSickLeaveFile}},
          {"rtf-groups", {[] { return RtfOfGroups(32 << 20); }, ReadDocument}},
          {"rtf-paragraphs", {RtfOfParagraphs, ReadDocument}},
          {"rtf-fonts", {[] { return RtfOfFonts(32 << 20); }, ReadDocument}},
          {"notices-one-character", {[] { return NoticesOfOneCharacter(8 << 20); }, ReadNotices}},
          {"notices-too-large", {[] { return NoticesOfOneCharacter((8 << 20) + 1); }, ReadNotices}},
          {"picture-too-large", {[] { return QByteArray((32 << 20) + 1, '\xFF'); }, LoadPhoto}},
          {"photo-8000x6000",
           {[] {
              return PhonePhoto({8000, 6000});
            },
            LoadPhoto}},
          {"picture-claiming", {PictureClaimingHugeSize, LoadPhoto}},
          // Within the bound of a picture decoded whole, and past it.
          {"photo-progressive-6000x5000",
           {[] {
              return PhonePhoto({6000, 5000}, true);
            },
            LoadPhoto}},
          {"photo-progressive-8000x6000",
           {[] {
              return PhonePhoto({8000, 6000}, true);
            },
            LoadPhoto}},
          {"letterhead-progressive-6000x5000",
           {[] {
              return PhonePhoto({6000, 5000}, true);
            },
            PrintLetterhead}},
          {"drawing-named-bmp", {DrawingOfManyPaths, LoadPhoto}},
          {"letterhead-8000x6000",
           {[] {
              return PhonePhoto({8000, 6000});
            },
            PrintLetterhead}},
          // The time sheets' dearest files within their bounds, and past them.
          {"csv-header-days",
           {[] { return "Tabeles nr;" + QByteArray("1;").repeated(30 << 20); },
            [] { ImportCsvTimeSheetFile(OpenMonth()); }}},
          {"csv-header-cells",
           {[] { return QByteArray("x;").repeated(30 << 20); },
            [] { ImportCsvTimeSheetFile(OpenMonth()); }}},
          {"csv-widest", {WidestCsv, [] { ImportCsvTimeSheetFile(OpenMonth()); }}},
          {"csv-padded", {PaddedCsv, [] { ImportCsvTimeSheetFile(OpenMonth()); }}},
          {"csv-utf16",
           {[] { return Utf16Csv(false); }, [] { ImportCsvTimeSheetFile(OpenMonth()); }}},
          {"csv-utf16-one-line",
           {[] { return Utf16Csv(true); }, [] { ImportCsvTimeSheetFile(OpenMonth()); }}},
          {"dbf-no-night-hours",
           {[] { return DbaseWithout("nakts_st"); }, ImportDbaseTimeSheetFile}},
          {"dbf-records-100000", {[] { return RepeatedDbase(100'000); }, ImportDbaseTimeSheetFile}},
          {"dbf-records-100001", {[] { return RepeatedDbase(100'001); }, ImportDbaseTimeSheetFile}},
      };
  return kinds;
}

// Paths that are no plain file, chosen as a workbook and as a time sheet: a named pipe that nobody
// writes, made by write-incoming, and a device, which tools/bench gives as /dev/zero.
const std::map<QString, std::function<void()>>& SpecialKinds() {
  static const std::map<QString, std::function<void()>> kinds = {
      // Workbooks whose relationships' targets, or whose number format's code, are longer than
      // any, chosen for the pay lines of the long format.
      {"workbook-long-targets", ImportArchivePayLinesLong},
      {"workbook-long-format", ImportArchivePayLinesLong},
      {"workbook-pipe", ImportArchivePayLinesLong},
      {"workbook-device", ImportArchivePayLinesLong},
      {"csv-pipe", [] { ImportCsvTimeSheetFile(OpenMonth()); }},
      {"csv-device", [] { ImportCsvTimeSheetFile(OpenMonth()); }},
  };
  return kinds;
}

bool IsPictureWindow(const QString& kind) {
  return kind.startsWith("photo-") || kind.startsWith("letterhead-");
}

}  // namespace

QStringList BenchIncomingKinds() {
  QStringList kinds;
  for (const auto& [kind, how] : Kinds()) kinds << kind;
  for (const auto& [name, how] : CostlyPictures()) kinds << "photo-" + name << "letterhead-" + name;
  for (const auto& [kind, how] : SpecialKinds()) kinds << kind;
  return kinds;
}

bool WriteBenchIncoming(const QString& kind, const QString& path) {
  if (kind.startsWith("workbook-long-")) return WriteBenchCount(kind.mid(9), path);
  if (SpecialKinds().contains(kind)) {
    return !kind.endsWith("-pipe") || ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
  }
  const auto found = Kinds().find(kind);
  if (found != Kinds().end()) {
    WriteWholeFile(path, found->second.first());
    return true;
  }
  const auto picture = CostlyPictures().find(kind.section('-', 1));
  if (!IsPictureWindow(kind) || picture == CostlyPictures().end()) return false;
  WriteWholeFile(path, picture->second());
  return true;
}

bool ImportBenchIncoming(const QString& kind, const QString& path) {
  const auto found = Kinds().find(kind);
  const auto special = SpecialKinds().find(kind);
  std::function<void()> import;
  if (found != Kinds().end()) {
    import = found->second.second;
  } else if (special != SpecialKinds().end()) {
    import = special->second;
  } else if (IsPictureWindow(kind) && CostlyPictures().contains(kind.section('-', 1))) {
    import = kind.startsWith("photo-") ? LoadPhoto : PrintLetterhead;
  } else {
    return false;
  }
  CountingUser user;
  const Seam<Prompter> installed(user);
  user.file = path;
  std::cout << "working" << std::endl;
  QElapsedTimer timer;
  timer.start();
  Guarded(import);
  Report(user.told, timer);
  return true;
}

void RunWideUserReport(const QString& sql) {
  CountingUser user;
  const Seam<Prompter> installed(user);
  std::cout << "working" << std::endl;
  QElapsedTimer timer;
  timer.start();
  Guarded([&] {
    const Result result = RunReport({.kind = ReportKind::Sql, .sql = sql});
    user.told = QString("rows=%1").arg(result.rows.size());
  });
  Report(user.told, timer);
}

void RunWideUserReport() {
  RunWideUserReport(
      "SELECT LPAD('', 8000, 'x') X1, LPAD('', 8000, 'y') X2 "
      "FROM RDB$FIELDS A CROSS JOIN RDB$RELATION_FIELDS B");
}

void RunOneValueUserReport() {
  // Some 500 MB of letters in one text: the rows it passes, a hundred of each field.
  RunWideUserReport(
      "SELECT LIST(LPAD('', 8000, 'x'), '') X FROM RDB$FIELDS A "
      "CROSS JOIN (SELECT FIRST 100 1 ONE FROM RDB$RELATION_FIELDS) B");
}

}  // namespace meldrux
