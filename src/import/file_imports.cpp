#include "import/file_imports.h"

#include <algorithm>
#include <functional>

#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/month_hold.h"
#include "import/booklet_import.h"
#include "import/import_frame.h"
#include "import/sick_leave_import.h"
#include "import/state_xml_lines.h"
#include "import/time_sheet_import.h"
#include "platform/formats/text_file.h"
#include "platform/host/error.h"
#include "platform/host/files.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

constexpr char kLoaded[] = "Dati veiksmīgi ielādēti.";
constexpr char kStopped[] = "Kļūda! Datu imports pārtraukts!";
// A state's file in which no record could be read: written in another layout of the XML, most
// likely, which is not read.
constexpr char kNoRecords[] = "Failā nav atrasts neviens ieraksts.";

// The folders of the last time sheet of each kind, and of the last file from the state.
const ImportFolder kDbaseFolder{"tab_dir", "Imp"};
const ImportFolder kCsvFolder{"tab_dir2", "Imp"};
const ImportFolder kStateFolder{"tab_dir3", "Imp"};

// A time sheet, a booklet or a certificate file larger than this is refused before it is read: a
// year of a large company's time sheets, booklets or certificates is a fraction of it, and the
// reading of one within it takes at most about twice its size.
constexpr int kMostFileMegabytes = 64;

// Read before the import starts, so that a file refused is told in the message itself.
QByteArray ReadImportFile(const QString& path) {
  return ReadIncomingFile(path, kMostFileMegabytes);
}

// The most records a file may bring, each well above what a real one holds, so that the import of
// any file within them ends in seconds: within its bytes a file could hold millions, and each
// record costs the import its statements (a booklet's record or a pension of it some 0.2 ms, a
// certificate 0.3 ms). A month's time sheets of 10,000 employees are 10,001 lines; a
// booklet file of 10,000 employees as many records, and a dependant or a relief for some of them,
// some 20,000 entries in all; a year's certificates of 10,000 employees, two each, 20,000.
constexpr qsizetype kMostTimeSheetLines = 100000;
// A booklet's records and their blocks are counted together: a pension or a relief of a record
// costs what the record does.
constexpr qsizetype kMostBookletEntries = 50000;
constexpr qsizetype kMostCertificates = 40000;

// Counts the lines for which `counts` holds, in a pass of its own before the import starts, and
// refuses the file past `most`: so a file refused writes nothing.
void RefusePast(const QString& path, const QByteArray& file, qsizetype most, const QString& what,
                const std::function<bool(const ForeignLine&)>& counts) {
  qsizetype counted = 0;
  ForeignText(file).ForEachLine([&](const ForeignLine& line) { counted += counts(line); });
  if (counted > most) {
    throw Unreadable(path, QString("tajā ir vairāk nekā %1 %2").arg(most).arg(what));
  }
}

bool AnyLine(const ForeignLine&) { return true; }

// A record, or one of its blocks that each write a relief or a mark on the card.
bool IsBookletEntry(const ForeignLine& line) {
  static const QByteArrayView kEntries[] = {"<gigv>",
                                            "<apgadajamais>",
                                            "<pensija>",
                                            "<papildu_atvieglojums>",
                                            "<prognozetais_mnm>",
                                            "<pazime_progr_iin_likme>"};
  return std::ranges::any_of(kEntries, [&](QByteArrayView tag) { return IsTagLine(line, tag); });
}

// Runs an import that is all or nothing and, when it fails, says that nothing of it stayed: the
// reason of a file refused is the user's to read, `why` tells that of any other failure. True when
// it ran to its end.
bool WholeOrNothing(const std::function<void()>& import,
                    const std::function<void(const QString& reason)>& why) {
  try {
    import();
    return true;
  } catch (const FileRefused& refusal) {
    ShowError(QString(kStopped) + "\n" + refusal.Message());
  } catch (const RecordRefused& refusal) {
    ShowError(QString(kStopped) + "\n" + refusal.Message());
  } catch (const MonthClosedForEntry& refusal) {
    ShowError(QString(kStopped) + "\n" + refusal.Message());
  } catch (const EmployeeBeingCalculated& refusal) {
    ShowError(QString(kStopped) + "\n" + refusal.Message());
  } catch (const Error& error) {
    why(error.Details().isEmpty() ? error.Message() : error.Message() + "\n" + error.Details());
  }
  return false;
}

// With the reason of a failure among the details of its message.
bool WholeOrNothing(const std::function<void()>& import) {
  return WholeOrNothing(import, [](const QString& reason) { ShowError(kStopped, reason); });
}

}  // namespace

// A time sheet is for the month open when the user chose it: refused once another user has closed
// that month meanwhile.
void ImportDbaseTimeSheetFile() {
  const QDate started_in = OpenMonth();
  const QString path = ChooseImportFile(kDbaseFolder, OpenFilter::Dbf);
  if (path.isEmpty()) return;
  const DbaseImportResult result = ImportDbaseTimeSheets(path, ReadImportFile(path), started_in);
  ShowMessage(result.empty ? "Fails tukšs!!" : kLoaded);
}

void ImportCsvTimeSheetFile(QDate month) {
  if (!month.isValid()) throw Error("Izvēlieties mēnesi, kura tabeles importēt.");
  const QDate started_in = OpenMonth();
  const QString path = ChooseImportFile(kCsvFolder, OpenFilter::Csv);
  if (path.isEmpty()) return;
  const QByteArray file = ReadImportFile(path);
  RefusePast(path, file, kMostTimeSheetLines, "rindu", AnyLine);
  if (WholeOrNothing([&] { ImportCsvTimeSheets(file, month, started_in); })) {
    ShowMessage(kLoaded);
  }
}

void ImportTaxBookletFile() {
  // The month that the import is for, as the user sees it when he starts it.
  const QDate month = OpenMonth();
  const QString path = ChooseImportFile(kStateFolder, OpenFilter::Xml);
  if (path.isEmpty()) return;
  const QByteArray file = ReadImportFile(path);
  RefusePast(path, file, kMostBookletEntries, "ierakstu, apgādājamo un atvieglojumu",
             IsBookletEntry);
  BookletImportResult result;
  if (!WholeOrNothing([&] { result = ImportTaxBooklets(file, month); })) return;
  if (result.records == 0) return ShowWarning(kNoRecords);
  if (!result.closed_pay.IsEmpty()) ShowWarning(result.closed_pay.Notice(month));
  ShowMessage(kLoaded);
}

void ImportSickLeaveFile() {
  const QDate month = OpenMonth();
  const QString path = ChooseImportFile(kStateFolder, OpenFilter::Xml);
  if (path.isEmpty()) return;
  const QByteArray file = ReadImportFile(path);
  RefusePast(path, file, kMostCertificates, "slimības lapu",
             [](const ForeignLine& line) { return IsTagLine(line, "<CertificateData>"); });
  SickLeaveImportResult result;
  const bool imported = WholeOrNothing(
      [&] { result = ImportSickLeaveCertificates(file, month); },
      [](const QString& reason) { ShowError(QString(kStopped) + "\nPaziņojums :\n" + reason); });
  if (!imported) return;
  if (result.read == 0) return ShowWarning(kNoRecords);
  // Those left out in one message, however many: a file of thousands would be a box for each.
  if (!result.left_out.isEmpty()) {
    QStringList lines = result.left_out;
    if (result.more_left_out > 0) lines << QString("… un vēl %1.").arg(result.more_left_out);
    ShowWarning(lines.join('\n'));
  }
  if (!result.closed_pay.IsEmpty()) ShowWarning(result.closed_pay.Notice(month));
  ShowMessage(kLoaded);
}

}  // namespace meldrux
