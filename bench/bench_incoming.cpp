#include "bench/bench_incoming.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <QTextDocument>

#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <functional>
#include <iostream>
#include <map>

#include "bench/bench_measure.h"
#include "core/data_module.h"
#include "import/archive_imports.h"
#include "import/file_imports.h"
#include "platform/db/database.h"
#include "platform/formats/rtf.h"
#include "platform/host/error.h"
#include "platform/host/files.h"
#include "platform/host/prompts.h"
#include "platform/host/seam.h"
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

void ReadPicture() {
  const QByteArray picture = ReadPictureFile(ChooseFileToOpen({}));
  ShowMessage(QString("bytes=%1").arg(picture.size()));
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
          {"rtf-groups", {[] { return RtfOfGroups(32 << 20); }, ReadDocument}},
          {"rtf-paragraphs", {RtfOfParagraphs, ReadDocument}},
          {"rtf-fonts", {[] { return RtfOfFonts(32 << 20); }, ReadDocument}},
          {"notices-one-character", {[] { return NoticesOfOneCharacter(8 << 20); }, ReadNotices}},
          {"notices-too-large", {[] { return NoticesOfOneCharacter((8 << 20) + 1); }, ReadNotices}},
          {"picture-too-large", {[] { return QByteArray((32 << 20) + 1, '\xFF'); }, ReadPicture}},
      };
  return kinds;
}

// Paths that are no plain file, chosen as a workbook and as a time sheet: a named pipe that nobody
// writes, made by write-incoming, and a device, which tools/bench gives as /dev/zero.
const std::map<QString, std::function<void()>>& SpecialKinds() {
  static const std::map<QString, std::function<void()>> kinds = {
      {"workbook-pipe", ImportArchivePayLinesLong},
      {"workbook-device", ImportArchivePayLinesLong},
      {"csv-pipe", [] { ImportCsvTimeSheetFile(OpenMonth()); }},
      {"csv-device", [] { ImportCsvTimeSheetFile(OpenMonth()); }},
  };
  return kinds;
}

}  // namespace

QStringList BenchIncomingKinds() {
  QStringList kinds;
  for (const auto& [kind, how] : Kinds()) kinds << kind;
  for (const auto& [kind, how] : SpecialKinds()) kinds << kind;
  return kinds;
}

bool WriteBenchIncoming(const QString& kind, const QString& path) {
  if (SpecialKinds().contains(kind)) {
    return !kind.endsWith("-pipe") || ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
  }
  const auto found = Kinds().find(kind);
  if (found == Kinds().end()) return false;
  WriteWholeFile(path, found->second.first());
  return true;
}

bool ImportBenchIncoming(const QString& kind, const QString& path) {
  const auto found = Kinds().find(kind);
  const auto special = SpecialKinds().find(kind);
  if (found == Kinds().end() && special == SpecialKinds().end()) return false;
  CountingUser user;
  const Seam<Prompter> installed(user);
  user.file = path;
  std::cout << "working" << std::endl;
  QElapsedTimer timer;
  timer.start();
  Guarded(found != Kinds().end() ? found->second.second : special->second);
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
