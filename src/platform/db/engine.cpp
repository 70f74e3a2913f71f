#include "platform/db/engine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QStorageInfo>
#include <QtEndian>
#include <csignal>

#include "platform/host/files.h"

namespace meldrux::engine {
namespace {

// Classic mode shares the file between processes: a backup, or a second copy of the program.
constexpr char kConfiguration[] =
    "ServerMode = Classic\n"
    "Providers = Remote,Engine12\n"
    "DefaultDbCachePages = 4096\n"
    "ConnectionTimeout = 15\n";

void WriteIfDifferent(const QString& path, const QByteArray& content) {
  if (!QFile::exists(path) || ReadWholeFile(path) != content) WriteWholeFile(path, content);
}

// The engine's lock tables live in memory-mapped files that it grows as it goes: with no room left
// on their disk the first page it touches ends the program.
constexpr qint64 kRoomForLocks = 16 * 1024 * 1024;
constexpr char kLockFolderName[] = ".meldrux-locks";

// The folder whose locks this process uses. The engine reads it once, at the first file it opens.
QString& LocksInUse() {
  static QString folder;
  return folder;
}

// The installed engine keeps its locks where only the server's account may write, and its settings
// lock a file for one process. So it gets a home of its own among the user's data; where it keeps
// its locks is decided by the first database opened (see UseLocksOf).
void MakeHome() {
  if (qEnvironmentVariableIsSet("FIREBIRD")) return;
  const QDir installed(FIREBIRD_ROOT);
  const QDir home(UserDataFolder() + "/firebird");
  home.mkpath("intl");

  WriteIfDifferent(home.filePath("firebird.conf"), kConfiguration);
  for (const char* name : {"plugins", "plugins.conf", "firebird.msg"}) {
    QFile::link(installed.filePath(name), home.filePath(name));
  }
  // Copied, since the engine does not load character sets through a link.
  for (const QString& name : QDir(installed.filePath("intl")).entryList(QDir::Files)) {
    WriteIfDifferent(home.filePath("intl/" + name),
                     ReadWholeFile(installed.filePath("intl/" + name)));
  }
  qputenv("FIREBIRD", QFile::encodeName(home.path()));
}

DbError LockFailure(const QString& message, const QString& details = {}) {
  return DbError(DbError::Kind::Other, message, details);
}

// Whoever may write the database may use its locks: the owner always, its group when the file (or,
// while it is being made, its folder) lets the group write. New lock files take the folder's group.
void ShareLikeTheDatabase(const QString& folder, const QString& database) {
  struct stat like {};
  const QByteArray pattern = QFile::encodeName(
      QFileInfo::exists(database) ? database : QFileInfo(database).absolutePath());
  if (::stat(pattern.constData(), &like) != 0) return;
  const QByteArray path = QFile::encodeName(folder);
  struct stat now {};
  if (::stat(path.constData(), &now) != 0 || now.st_uid != ::geteuid()) return;
  mode_t mode = S_IRWXU;
  if ((like.st_mode & S_IWGRP) != 0) {
    std::ignore = ::chown(path.constData(), static_cast<uid_t>(-1), like.st_gid);
    mode |= S_IRWXG | S_ISGID;
  }
  ::chmod(path.constData(), mode);
}

}  // namespace

QString LockFolderOf(const QString& database_path) {
  // Beside the file itself, by whatever link it is reached.
  const QString real = QFileInfo(database_path).canonicalFilePath();
  const QFileInfo file(real.isEmpty() ? database_path : real);
  const QString folder = file.absoluteDir().canonicalPath();
  return QDir(folder.isEmpty() ? file.absolutePath() : folder).filePath(kLockFolderName);
}

QString PrepareLockFolder(const QString& database_path) {
  const QString folder = LockFolderOf(database_path);
  const QFileInfo info(folder);
  if (!info.exists() && !QDir().mkdir(folder) && !QFileInfo(folder).isDir()) {
    throw LockFailure(
        QString("Blakus datu bāzei nevar izveidot mapi %1, kurā glabāt tās slēdzenes. Lai ar "
                "datu bāzi strādātu vairāki lietotāji, novietojiet to uz datu bāzes servera.")
            .arg(folder));
  }
  if (QFileInfo(folder).isSymLink() || !QFileInfo(folder).isDir()) {
    throw LockFailure(QString("%1 nav mape.").arg(folder));
  }
  ShareLikeTheDatabase(folder, database_path);
  if (::access(QFile::encodeName(folder).constData(), R_OK | W_OK | X_OK) != 0) {
    throw LockFailure(
        QString("Jums nav tiesību rakstīt mapē %1, kurā glabājas datu bāzes slēdzenes.")
            .arg(folder));
  }
  const QStorageInfo disk(folder);
  if (disk.isValid() && disk.bytesAvailable() < kRoomForLocks) {
    throw LockFailure(QString("Diskā, kurā atrodas mape %1, nav vietas datu bāzes slēdzenēm "
                              "(vajag vismaz %2 MB). Atbrīvojiet vietu un mēģiniet vēlreiz.")
                          .arg(folder)
                          .arg(kRoomForLocks / (1024 * 1024)));
  }
  return folder;
}

bool TakesLocksOf(const QString& database_path) {
  const QString& in_use = LocksInUse();
  return in_use.isEmpty() || in_use == LockFolderOf(database_path);
}

namespace {

// Each program holding a file open keeps a shared lock on one byte of it, far beyond any page the
// engine writes, at a place of its lock folder's own. Another folder's byte held by anyone means
// that another lock table is in use.
constexpr off_t kClaimsStart = off_t(1) << 62;
constexpr off_t kClaimPlaces = off_t(1) << 61;

off_t ClaimPlace(const QString& lock_folder) {
  const QByteArray digest =
      QCryptographicHash::hash(QFile::encodeName(lock_folder), QCryptographicHash::Sha256);
  return kClaimsStart + off_t(qFromUnaligned<quint64>(digest.constData()) % kClaimPlaces);
}

// Whether another open file holds a lock in [start, end).
bool HeldByOthers(int descriptor, off_t start, off_t end) {
  if (start >= end) return false;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = end - start;
  return ::fcntl(descriptor, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

}  // namespace

FileClaim::FileClaim(const QString& database_path, const QString& lock_folder)
    : descriptor_(::open(QFile::encodeName(database_path).constData(), O_RDONLY | O_CLOEXEC)) {
  // Locks of the open file itself, which are not those of a process: the engine may open and close
  // the file as it likes without ending them.
  const off_t place = ClaimPlace(lock_folder);
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = place;
  lock.l_len = 1;
  // A file that cannot be read is left for the engine to tell of; on a filesystem that keeps no
  // such locks the file is opened unclaimed, as it could be before.
  if (descriptor_ < 0 || ::fcntl(descriptor_, F_OFD_SETLK, &lock) != 0) {
    if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
    return;
  }
  // Taken before looking, so that of two programs opening the file at once one sees the other.
  if (HeldByOthers(descriptor_, kClaimsStart, place) ||
      HeldByOthers(descriptor_, place + 1, kClaimsStart + kClaimPlaces)) {
    ::close(std::exchange(descriptor_, -1));
    throw LockFailure(QString("Datu bāzi %1 jau ir atvērusi cita programma no citas mapes; "
                              "aizveriet to un mēģiniet vēlreiz.")
                          .arg(database_path));
  }
}

FileClaim::~FileClaim() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

FileClaim::FileClaim(FileClaim&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileClaim& FileClaim::operator=(FileClaim&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

FileClaim UseLocksOf(const QString& database_path, bool exists) {
  if (exists && !QFileInfo(database_path).isFile()) {
    throw LockFailure(QString("Datu bāzes fails %1 nav atrasts.").arg(database_path));
  }
  // The locks are kept beside the file's name. A second name in another folder would give the file
  // a second lock table, and two programs would then write its pages unaware of each other.
  struct stat file {};
  if (exists && ::stat(QFile::encodeName(database_path).constData(), &file) == 0 &&
      file.st_nlink > 1) {
    throw LockFailure(
        QString("Datu bāzes failam %1 ir vairāki nosaukumi (cietās saites); atstājiet tam vienu.")
            .arg(database_path));
  }
  const QString folder = PrepareLockFolder(database_path);
  QString& in_use = LocksInUse();
  if (!in_use.isEmpty() && in_use != folder) {
    throw LockFailure(QString("Datu bāzi %1 var atvērt tikai, sākot programmu no jauna: šī "
                              "programma jau strādā ar datu bāzi citā mapē.")
                          .arg(database_path));
  }
  FileClaim claim = exists ? FileClaim(database_path, folder) : FileClaim();
  if (in_use.isEmpty()) {
    // Set in the environment, so that every program started from here (gbak) shares it too.
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    in_use = folder;
  }
  return claim;
}

void UseLocksForServer() {
  if (!LocksInUse().isEmpty()) return;
  // Any file of the folder has the folder's locks.
  std::ignore = UseLocksOf(QDir(UserDataFolder()).filePath("any.fdb"), /*exists=*/false);
}

namespace {

// What a status vector says: its codes, and the text arguments that follow each.
class Report {
 public:
  explicit Report(const intptr_t* item) {
    for (; *item != isc_arg_end; item += *item == isc_arg_cstring ? 3 : 2) {
      if (*item == isc_arg_gds) entries_.push_back({item[1], {}});
      if (*item == isc_arg_string && !entries_.empty()) {
        entries_.back().second << QString::fromUtf8(reinterpret_cast<const char*>(item[1]));
      }
    }
  }

  bool Has(std::initializer_list<intptr_t> codes) const {
    return std::ranges::any_of(entries_, [&](const auto& entry) {
      return std::ranges::find(codes, entry.first) != codes.end();
    });
  }

  // The last such code's: an exception gives its name first, then its text.
  QString Argument(intptr_t code, int position = 0) const {
    QString argument;
    for (const auto& [entry_code, arguments] : entries_) {
      if (entry_code == code) argument = arguments.value(position);
    }
    return argument;
  }

 private:
  std::vector<std::pair<intptr_t, QStringList>> entries_;
};

std::pair<DbError::Kind, QString> Explain(const Report& report, const QString& server_text) {
  using enum DbError::Kind;
  if (report.Has({isc_except})) return {Raised, report.Argument(isc_random)};
  if (report.Has({isc_foreign_key_references_present})) {
    return {InUse, "Ierakstu nevar dzēst, jo tas tiek izmantots citos ierakstos."};
  }
  if (report.Has({isc_foreign_key})) {
    return {NoTarget, "Ieraksts atsaucas uz datiem, kuru datu bāzē nav."};
  }
  if (report.Has({isc_unique_key_violation, isc_no_dup})) {
    return {Duplicate, "Ieraksts ar šādu vērtību jau ir datu bāzē."};
  }
  if (report.Has({isc_not_valid}) && server_text.contains("*** null ***")) {
    const QString column = report.Argument(isc_not_valid).section(u'.', -1).remove(u'"');
    return {Required, QString("Lauks \"%1\" ir jāaizpilda.").arg(column)};
  }
  if (report.Has({isc_string_truncation})) return {DoesNotFit, "Teksts ir pārāk garš."};
  if (report.Has({isc_transliteration_failed})) {
    return {DoesNotFit, "Tekstā ir rakstzīme, kuru datu bāzē nevar saglabāt."};
  }
  if (report.Has({isc_numeric_out_of_range})) return {DoesNotFit, "Skaitlis ir pārāk liels."};
  if (report.Has({isc_lock_conflict, isc_update_conflict, isc_deadlock, isc_lock_timeout})) {
    return {Conflict, "Šo ierakstu pašlaik maina cits lietotājs. Mēģiniet vēlreiz."};
  }
  if (report.Has({isc_network_error, isc_net_read_err, isc_net_write_err, isc_att_shutdown,
                  isc_shutdown, isc_lost_db_connection})) {
    return {ConnectionLost, "Nav savienojuma ar datu bāzi."};
  }
  // The user the program connects as may not do it: a report that reaches past what it may read.
  if (report.Has({isc_no_priv})) return {Other, "Datu bāze to neatļauj: nav tiesību."};
  if (report.Has({isc_cancelled})) return {Cancelled, "Darbība ir pārtraukta."};
  // A file has one engine at a time: a server's, or that of a program that opens it by itself.
  if (report.Has({isc_already_opened})) {
    // The failed operation comes first, then the file.
    const QString file = report.Argument(isc_io_error, 1);
    return {Other,
            QString("Datu bāze %1jau ir atvērta citādi: caur Firebird serveri vai programmā, "
                    "kas to atvērusi bez servera, un abos veidos reizē to atvērt nevar. Ja "
                    "datu bāze ir serverī, atveriet to caur serveri, pievienojot sarakstam "
                    "kā serveris:/ceļš/fails.fdb; citādi mēģiniet vēlreiz, kad otra "
                    "programma to būs aizvērusi.")
                .arg(file.isEmpty() ? QString() : file + ' ')};
  }
  return {Other, "Datu bāzes kļūda:\n" + server_text};
}

}  // namespace

Firebird::IMaster& Master() {
  static Firebird::IMaster* const master = [] {
    MakeHome();
    return Firebird::fb_get_master_interface();
  }();
  return *master;
}

void LeaveEndSignalsToTheProgram() {
  for (const int signal : {SIGTERM, SIGINT}) std::signal(signal, SIG_DFL);
}

Firebird::ThrowStatusWrapper* Status() {
  // One for each thread: a long read goes on in a thread of its own while the program works on.
  struct Own {
    Firebird::IStatus* status = Master().getStatus();
    Firebird::ThrowStatusWrapper wrapper{status};
    ~Own() { status->dispose(); }
  };
  thread_local Own own;
  return &own.wrapper;
}

DbError Translate(const Firebird::FbException& failure, const QString& sql) {
  char text[2048];
  Master().getUtilInterface()->formatStatus(text, sizeof text, failure.getStatus());
  const QString server_text = QString::fromUtf8(text);
  const auto [kind, message] = Explain(Report(failure.getStatus()->getErrors()), server_text);
  return {kind, message, (server_text + "\n\n" + sql).trimmed()};
}

}  // namespace meldrux::engine
