#include "import/file_imports.h"

#include "import/booklet_import.h"
#include "import/import_frame.h"
#include "import/sick_leave_import.h"
#include "import/time_sheet_import.h"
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

void ImportDbaseTimeSheetFile() {
  const QString path = ChooseImportFile(kDbaseFolder, OpenFilter::Dbf);
  if (path.isEmpty()) return;
  const DbaseImportResult result = ImportDbaseTimeSheets(path, ReadImportFile(path));
  ShowMessage(result.empty ? "Fails tukšs!!" : kLoaded);
}

void ImportCsvTimeSheetFile(QDate month) {
  if (!month.isValid()) throw Error("Izvēlieties mēnesi, kura tabeles importēt.");
  const QString path = ChooseImportFile(kCsvFolder, OpenFilter::Csv);
  if (path.isEmpty()) return;
  const QByteArray file = ReadImportFile(path);
  if (WholeOrNothing([&] { ImportCsvTimeSheets(file, month); })) {
    ShowMessage(kLoaded);
  }
}

void ImportTaxBookletFile() {
  const QString path = ChooseImportFile(kStateFolder, OpenFilter::Xml);
  if (path.isEmpty()) return;
  const QByteArray file = ReadImportFile(path);
  int records = 0;
  if (!WholeOrNothing([&] { records = ImportTaxBooklets(file); })) return;
  if (records == 0) {
    ShowWarning(kNoRecords);
  } else {
    ShowMessage(kLoaded);
  }
}

void ImportSickLeaveFile() {
  const QString path = ChooseImportFile(kStateFolder, OpenFilter::Xml);
  if (path.isEmpty()) return;
  const QByteArray file = ReadImportFile(path);
  SickLeaveImportResult result;
  const bool imported = WholeOrNothing(
      [&] { result = ImportSickLeaveCertificates(file); },
      [](const QString& reason) { ShowError(QString(kStopped) + "\nPaziņojums :\n" + reason); });
  if (!imported) return;
  if (result.read == 0) return ShowWarning(kNoRecords);
  // Those left out in one message, however many: a file of thousands would be a box for each.
  if (!result.left_out.isEmpty()) {
    QStringList lines = result.left_out;
    if (result.more_left_out > 0) lines << QString("… un vēl %1.").arg(result.more_left_out);
    ShowWarning(lines.join('\n'));
  }
  ShowMessage(kLoaded);
}

}  // namespace meldrux
