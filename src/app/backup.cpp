#include "app/backup.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include "app/database_list.h"
#include "core/data_module.h"
#include "platform/formats/text.h"
#include "platform/formats/zip.h"
#include "platform/host/clock.h"
#include "platform/host/files.h"
#include "platform/host/processes.h"
#include "platform/host/progress.h"
#include "platform/host/prompts.h"
#include "platform/host/settings.h"

namespace meldrux {
namespace {

constexpr char kSection[] = "arh";
constexpr char kArchive[] = "arh_file";
constexpr char kNameByDate[] = "no_datuma";
constexpr char kAllDatabases[] = "visas";
constexpr char kDaily[] = "AutoArh";
constexpr char kDailyTime[] = "AutoArhTime";
constexpr char kProgram[] = "gbak";
// The one file in an archive of ours.
constexpr char kBackupFile[] = "meldrux.gbk";
constexpr char kWorkKind[] = "backup";
// In the work folder: the archive being made, for a next start to find what a killed backup left.
constexpr char kArchiveNote[] = "archive";

bool IsFile(const QString& path) { return QFileInfo(path).isFile(); }

// The archive may replace only an earlier archive of ours, never a database or another file. Ours
// holds the one backup file, so the directory of whatever claims more is not read at all.
void RequireArchivePath(const QString& archive) {
  if (IsDatabaseFile(archive)) {
    throw Error(QString("Arhīvu nevar ierakstīt datu bāzes failā %1.").arg(archive));
  }
  if (!QFileInfo::exists(archive)) return;
  if (!IsFile(archive) || ZipEntryNames(archive, 1) != QStringList{kBackupFile}) {
    throw Error(
        QString("Fails %1 nav datu arhīvs, tāpēc to nevar aizstāt. Izvēlieties citu arhīva vārdu.")
            .arg(archive));
  }
}

QString FindGbak() {
  QString program = RegReadString(kProgram, kSection);
  if (!IsFile(program)) program = QStandardPaths::findExecutable("gbak");
  if (!IsFile(program)) {
    program = ChooseFileToOpen({.title = "Kur atrodas fails GBAK.EXE?", .path = QDir::rootPath()});
  }
  if (!IsFile(program)) throw Error("Nevaru atrast failu GBAK.EXE!");
  RegWriteString(program, kProgram, kSection);
  return program;
}

// Of what gbak writes, as much as its last lines can come from.
constexpr qsizetype kKeptOutputBytes = 64 << 10;
constexpr qsizetype kShownLines = 5;

// The last lines a program wrote, each cut as a message quotes a value.
QString LastLines(const QString& output) {
  QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
  for (QString& line : lines) line = ShownValue(line.trimmed());
  lines.removeAll(QString());
  return lines.mid(std::max<qsizetype>(0, lines.size() - kShownLines)).join(u'\n');
}

// `lock_folder` is that of a file opened beside the program, empty for a server's.
void RunGbak(const QString& program, const DbAddress& database, const QString& lock_folder,
             const QString& backup_file) {
  // Every user of the machine can read a command line, so the account goes in the environment.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("ISC_USER", database.user);
  environment.insert("ISC_PASSWORD", database.password);
  environment.insert("LC_ALL", "C.UTF-8");  // Or it may refuse a path with a Latvian letter.
  // It opens the file beside the program, so it must take part in the same locks.
  if (!lock_folder.isEmpty()) environment.insert("FIREBIRD_LOCK", lock_folder);

  QProcess gbak;
  EndWithThisProgram(gbak);
  gbak.setProcessEnvironment(environment);
  gbak.setProcessChannelMode(QProcess::MergedChannels);
  gbak.setStandardInputFile(QProcess::nullDevice());
  gbak.start(program, {"-b", "-g", database.path, backup_file});
  if (!gbak.waitForStarted(-1)) throw Error(gbak.errorString());
  // Only the end of what it writes is kept: it tells why it stopped, and a program that writes on
  // and on would otherwise fill the memory and the message.
  QByteArray output;
  const auto keep = [&] {
    output += gbak.readAll();
    if (output.size() > kKeptOutputBytes) output = output.right(kKeptOutputBytes);
  };
  while (gbak.state() != QProcess::NotRunning) {
    gbak.waitForReadyRead(-1);
    keep();
  }
  keep();
  if (gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0) {
    const QString said = LastLines(QString::fromLocal8Bit(output));
    throw Error(said.isEmpty() ? QString("Programma %1 beidzās ar kļūdu.").arg(program) : said);
  }
}

// A program that does not back up as gbak does is not asked for again: the next backup looks anew.
void RunChosenGbak(const QString& program, const DbAddress& database, const QString& lock_folder,
                   const QString& backup_file) {
  const auto wrote_nothing = [&] { return QFileInfo(backup_file).size() == 0; };
  try {
    RunGbak(program, database, lock_folder, backup_file);
  } catch (const Error&) {
    if (wrote_nothing()) RegDeleteValue(kProgram, kSection);
    throw;
  }
  if (wrote_nothing()) {
    RegDeleteValue(kProgram, kSection);
    throw Error(QString("Programma %1 neizveidoja datu bāzes kopiju.").arg(program));
  }
}

// False after telling the user, or when the user would not replace the archive.
bool BackUp(const QString& program, const QString& database, const QString& archive,
            Replacing replacing) {
  try {
    RequireArchivePath(archive);
    if (replacing == Replacing::Ask && QFileInfo::exists(archive) &&
        !AskYesNo(QString("Arhīvs %1 jau ir. Vai to aizstāt?").arg(archive), PromptKind::Warning)) {
      return false;
    }
    const WorkFolder folder(kWorkKind);
    WriteWholeFile(folder.File(kArchiveNote), archive.toUtf8());
    const QString backup_file = folder.File(kBackupFile);
    const DbAddress address = PayrollAddress(database);
    const auto back_up = [&](const QString& lock_folder) {
      RunChosenGbak(program, address, lock_folder, backup_file);
    };
    // A file is claimed as a connection claims it, so that no program has it open meanwhile with
    // the locks of another folder than gbak's.
    if (address.IsOnServer()) {
      back_up({});
    } else {
      WithLocksOf(address.path, back_up);
    }
    // It holds all the payroll: for its owner's eyes only.
    ZipFiles(archive, {backup_file}, Readers::OwnerOnly);
    return true;
  } catch (const Error& error) {
    ShowError("Arhīva fails nav izveidots!!!",
              QStringList{database, archive, error.what()}.join(u'\n'));
    return false;
  }
}

// A database's name is free text, yet its folder must lie beside the others and be its own.
QString FolderName(QString database_name) {
  database_name.replace(u'%', "%25").replace(u'/', "%2F").replace(u'\\', "%5C");
  if (database_name.startsWith(u'.')) database_name.replace(0, 1, "%2E");
  return database_name;
}

bool BackUpAll(const QString& program, const QFileInfo& archive, Replacing replacing) {
  bool all_made = true;
  for (const QString& name : ListedDatabases()) {
    const QDir folder(archive.dir().filePath(FolderName(name)));
    QDir().mkdir(folder.path());
    all_made &=
        BackUp(program, ListedDatabasePath(name), folder.filePath(archive.fileName()), replacing);
  }
  return all_made;
}

QTime ParseTime(const QString& text) {
  const QTime time = QTime::fromString(text.trimmed(), "H:m");
  return time.isValid() ? time : QTime::fromString(text.trimmed(), "H:m:s");
}

}  // namespace

BackupSettings BackupSettings::Stored() {
  return {.archive = RegReadString(kArchive, kSection),
          .name_by_date = RegReadInt(kNameByDate, kSection) == 1,
          .all_databases = RegReadInt(kAllDatabases, kSection) == 1,
          .daily = RegReadInt(kDaily, kSection) == 1,
          .daily_time = RegReadString(kDailyTime, kSection)};
}

void BackupSettings::Store() const {
  RegWriteString(archive, kArchive, kSection);
  RegWriteInt(name_by_date, kNameByDate, kSection);
  RegWriteInt(all_databases, kAllDatabases, kSection);
  RegWriteInt(daily, kDaily, kSection);
  RegWriteString(daily_time, kDailyTime, kSection);
}

QString DatedArchiveName(const QString& archive) {
  if (archive.isEmpty()) return {};
  return archive.chopped(QFileInfo(archive).fileName().size()) + Today().toString("ddMMyyyy") +
         ".zip";
}

QString ChooseArchive(const QString& start) {
  return ChooseFileToSave({.title = "Arhīva vārds",
                           .path = start,
                           .filters = {"ZIP Files (*.zip)|*.zip"},
                           .suffix = "zip"});
}

bool RunBackup(const BackupSettings& settings, Replacing replacing) {
  const QString program = FindGbak();
  QString archive = settings.archive.isEmpty() ? ChooseArchive({}) : settings.archive;
  if (settings.name_by_date) archive = DatedArchiveName(archive);
  if (archive.isEmpty()) return false;
  RegWriteString(archive, kArchive, kSection);

  return settings.all_databases ? BackUpAll(program, QFileInfo(archive), replacing)
                                : BackUp(program, Db().Address().path, archive, replacing);
}

void RemoveAbandonedBackups() {
  RemoveAbandonedWorkFolders(kWorkKind, [](const QString& folder) {
    QFile note(QDir(folder).filePath(kArchiveNote));
    if (!note.open(QIODevice::ReadOnly)) return;
    for (const QString& left : UnfinishedArchives(QString::fromUtf8(note.readAll()))) {
      QFile::remove(left);
    }
  });
}

void BackupSchedule::Tick() {
  // A calculation lets timers fire while it shows its progress. A backup must not start inside it,
  // so that minute passes without one.
  if (IsOperationRunning()) return;
  const BackupSettings settings = BackupSettings::Stored();
  if (!settings.daily) return;

  const QTime due = ParseTime(settings.daily_time);
  if (!due.isValid()) {
    if (std::exchange(refused_time_, settings.daily_time) == settings.daily_time) return;
    throw Error(
        QString("Automātiskās datu arhivēšanas laiks \"%1\" nav derīgs.").arg(settings.daily_time));
  }
  const QTime now = Now().time();
  // Replacing yesterday's archive is what the user set it up to do.
  if (due == QTime(now.hour(), now.minute())) RunBackup(settings, Replacing::Silently);
}

}  // namespace meldrux
