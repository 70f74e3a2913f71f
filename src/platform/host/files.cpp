#include "platform/host/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtEndian>

#include "platform/host/error.h"

namespace meldrux {

namespace {

// What begins a database file: its header page, as the engine writes it on this machine.
constexpr qint64 kHeaderRead = 20;
constexpr uchar kHeaderPageType = 1;
constexpr qint64 kPageSizeAt = 16;
constexpr qint64 kOdsVersionAt = 18;
constexpr quint16 kOdsFirebirdFlag = 0x8000;

bool IsPageSize(quint16 size) { return size >= 1024 && (size & (size - 1)) == 0; }

void RefuseDatabase(const QString& path) {
  if (IsDatabaseFile(path)) {
    throw Error(QString("Fails %1 ir datu bāze, tajā nevar rakstīt.").arg(path));
  }
}

Error LinkRefused(const QString& path) {
  return Error(QString("Fails %1 ir simboliska saite, tajā nevar rakstīt.").arg(path));
}

// The file beside `path` that is written in its place: unique, made for this writer alone.
int MakeFileBeside(const QString& path, QByteArray& made) {
  const QByteArray start = QFile::encodeName(QFileInfo(path).absoluteFilePath()) + '.';
  constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    made = start;
    for (int letter = 0; letter < 6; ++letter) {
      made += kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters) - 1)];
    }
    // The mask of the user's new files applies, as to any file made anew.
    const int descriptor =
        ::open(made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

}  // namespace

WholeFile::WholeFile(const QString& path) : path_(path) {
  RefuseToWriteOver(path);
  // What cannot be replaced is told now, before any file of a set takes its place.
  const QByteArray name = QFile::encodeName(path);
  struct stat old {};
  const bool exists = ::lstat(name.constData(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) Fail(qt_error_string(EISDIR));
  // A pipe at the path would take the renamed file's place and be gone for whoever reads it; a
  // device, a socket likewise. A link put at the path since it was looked at is refused as one.
  if (exists && S_ISLNK(old.st_mode)) throw LinkRefused(path);
  if (exists && !S_ISREG(old.st_mode)) throw Error(CannotReplaceFile(path));
  if (exists && ::access(name.constData(), W_OK) != 0) FailOnError();
  descriptor_ = MakeFileBeside(path, beside_);
  if (descriptor_ < 0) {
    beside_.clear();
    FailOnError();
  }
  // The plain file it replaces keeps who may read and write it.
  if (exists && S_ISREG(old.st_mode) && ::fchmod(descriptor_, old.st_mode & 07777) != 0) {
    FailOnError();
  }
}

WholeFile::~WholeFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
  if (!beside_.isEmpty()) ::unlink(beside_.constData());
}

void WholeFile::Write(const QByteArray& content) {
  // A disk that has room for part of the content takes that part and says nothing: only writing
  // the rest finds that it is full.
  qint64 written = 0;
  while (written < content.size()) {
    const ssize_t step =
        ::write(descriptor_, content.constData() + written, size_t(content.size() - written));
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) FailOnError();
    written += step;
  }
}

void WholeFile::Commit() {
  // On the disk before it takes the old file's place, so that a power cut leaves one or the other.
  if (::fsync(descriptor_) != 0) FailOnError();
  const int descriptor = std::exchange(descriptor_, -1);
  if (::close(descriptor) != 0) FailOnError();
  // A database may have been put at the path since: the rename would take it from its place. A
  // link put there is no harm now, for a rename replaces what is at the path and never follows it.
  RefuseDatabase(path_);
  if (::rename(beside_.constData(), QFile::encodeName(path_).constData()) != 0) FailOnError();
  beside_.clear();
}

void WholeFile::Fail(const QString& reason) const {
  throw Error(QString("Neizdevās saglabāt failu %1: %2").arg(path_, reason));
}

void WholeFile::FailOnError() const {
  const int error = errno;
  // Of the failures a write has, only a full disk is told as one of resources.
  Fail(error == ENOSPC ? QString("diskā nav vietas.") : qt_error_string(error));
}

QString CannotReplaceFile(const QString& path) { return "Nevar aizstāt failu " + path; }

bool IsDatabaseFile(const QString& path) {
  // The file at the path, not one that a link there points to. Not blocking, for a pipe put at the
  // path would otherwise hold the program until something is written into it.
  const int descriptor =
      ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat file {};
  uchar header[kHeaderRead] = {};
  const bool read = ::fstat(descriptor, &file) == 0 && S_ISREG(file.st_mode) &&
                    ::pread(descriptor, header, sizeof header, 0) == ssize_t(sizeof header);
  ::close(descriptor);
  if (!read) return false;
  const quint16 page_size = qFromUnaligned<quint16>(header + kPageSizeAt);
  const quint16 ods = qFromUnaligned<quint16>(header + kOdsVersionAt);
  return header[0] == kHeaderPageType && IsPageSize(page_size) && (ods & kOdsFirebirdFlag) != 0;
}

void RefuseToWriteOver(const QString& path) {
  if (QFileInfo(path).isSymLink()) throw LinkRefused(path);
  RefuseDatabase(path);
}

void WriteWholeFile(const QString& path, const QByteArray& content) {
  WholeFile file(path);
  file.Write(content);
  file.Commit();
}

bool RemoveReplaceableFile(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat old {};
  if (::lstat(name.constData(), &old) != 0) return errno == ENOENT;
  if (!S_ISREG(old.st_mode) || ::access(name.constData(), W_OK) != 0 || IsDatabaseFile(path)) {
    return false;
  }
  return ::unlink(name.constData()) == 0 || errno == ENOENT;
}

QByteArray ReadWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw Error(QString("Neizdevās nolasīt failu %1: %2").arg(path, file.errorString()));
  }
  const QByteArray content = file.readAll();
  if (file.error() != QFile::NoError) {
    throw Error(QString("Neizdevās nolasīt failu %1: %2").arg(path, file.errorString()));
  }
  return content;
}

namespace {

[[noreturn]] void FailToRead(const QString& path, int error) {
  throw Error(QString("Neizdevās nolasīt failu %1: %2").arg(path, qt_error_string(error)));
}

// A descriptor of the plain file at the path, open for reading, or an Error. Opened without
// waiting, for a pipe that nobody writes would otherwise hold the program until somebody does.
class IncomingFile {
 public:
  explicit IncomingFile(const QString& path) : path_(path) {
    descriptor_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor_ < 0) FailToRead(path, errno);
    const int error = ::fstat(descriptor_, &status_) == 0 ? 0 : errno;
    if (error == 0 && S_ISREG(status_.st_mode)) return;
    ::close(descriptor_);
    if (error != 0) FailToRead(path, error);
    throw Unreadable(path, "tas nav parasts fails");
  }
  ~IncomingFile() { ::close(descriptor_); }
  IncomingFile(const IncomingFile&) = delete;
  IncomingFile& operator=(const IncomingFile&) = delete;

  QByteArray Read(int most_megabytes) const {
    const qint64 most = qint64(most_megabytes) << 20;
    const auto refuse = [&] {
      return Unreadable(path_, QString("tas ir lielāks par %1 MB").arg(most_megabytes));
    };
    if (status_.st_size > most) throw refuse();
    // What the file system says of the size is only where to begin: the file may grow meanwhile.
    QByteArray content(qsizetype(status_.st_size) + 1, Qt::Uninitialized);
    qsizetype taken = 0;
    for (;;) {
      if (taken == content.size()) {
        if (taken > most) throw refuse();
        content.resize(std::min<qint64>(std::max<qint64>(2 * taken, 1 << 16), most + 1));
      }
      const ssize_t step =
          ::read(descriptor_, content.data() + taken, size_t(content.size() - taken));
      if (step < 0 && errno == EINTR) continue;
      if (step < 0) FailToRead(path_, errno);
      if (step == 0) break;
      taken += step;
    }
    if (taken > most) throw refuse();
    content.truncate(taken);
    return content;
  }

 private:
  const QString path_;
  int descriptor_ = -1;
  struct stat status_ {};
};

}  // namespace

QByteArray ReadIncomingFile(const QString& path, int most_megabytes) {
  return IncomingFile(path).Read(most_megabytes);
}

QString UserDataFolder() {
  QString path =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Pordelt/Meldrux";
  if (QDir(path).exists()) return path;
  if (!QDir().mkpath(path) ||
      !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
    throw Error("Neizdevās izveidot mapi " + path);
  }
  return path;
}

namespace {

constexpr char kClaim[] = ".claim";

QString WorkFolderStart(const QString& kind) { return "meldrux-" + kind + "-"; }

// An open descriptor holding an exclusive lock on the claim; -1 when another program holds it.
int Claim(const QString& folder) {
  const int claim = ::open(QFile::encodeName(QDir(folder).filePath(kClaim)).constData(),
                           O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (claim < 0) return -1;
  if (::flock(claim, LOCK_EX | LOCK_NB) == 0) return claim;
  ::close(claim);
  return -1;
}

}  // namespace

PrivateFolder::PrivateFolder() : PrivateFolder("meldrux-") {}

PrivateFolder::PrivateFolder(const QString& name_start)
    : folder_(QDir::temp().filePath(name_start + "XXXXXX")) {
  if (!folder_.isValid()) throw Error("Neizdevās izveidot pagaidu mapi: " + folder_.errorString());
}

WorkFolder::WorkFolder(const QString& kind)
    : PrivateFolder(WorkFolderStart(kind)), claim_(Claim(Path())) {
  if (claim_ < 0) throw Error("Neizdevās izveidot pagaidu mapi " + Path());
}

WorkFolder::~WorkFolder() { ::close(claim_); }

void RemoveAbandonedWorkFolders(const QString& kind,
                                const std::function<void(const QString&)>& first) {
  const QDir temp = QDir::temp();
  for (const QFileInfo& found :
       temp.entryInfoList({WorkFolderStart(kind) + "*"}, QDir::Dirs | QDir::Hidden)) {
    if (found.isSymLink() || found.ownerId() != ::geteuid()) continue;
    const int claim = Claim(found.filePath());
    if (claim < 0) continue;
    if (first) first(found.filePath());
    QDir(found.filePath()).removeRecursively();
    ::close(claim);
  }
}

}  // namespace meldrux
