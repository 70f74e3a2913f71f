#include "platform/host/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>

#include "platform/host/error.h"

namespace meldrux {

WholeFile::WholeFile(const QString& path) : file_(path) {
  RefuseSymbolicLink(path);
  // Unbuffered, so that each write reaches the disk and tells what the disk said of it.
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) Fail(file_.errorString());
  // Opening resolves a link, so one put there meanwhile would be written through.
  RefuseSymbolicLink(path);
}

void WholeFile::Write(const QByteArray& content) {
  // A disk that has room for part of the content takes that part and says nothing: only writing
  // the rest finds that it is full.
  qint64 written = 0;
  while (written < content.size()) {
    const qint64 step = file_.write(content.constData() + written, content.size() - written);
    if (step <= 0) break;
    written += step;
  }
  // Should a buffer hold any of it, only the flush writes that, and a failure there would otherwise
  // be found by no one: the commit would then put an empty file in the old one's place.
  if (written == content.size() && file_.flush()) return;
  // Of the failures a write has, only a full disk is told as one of resources.
  Fail(file_.error() == QFileDevice::ResourceError ? "diskā nav vietas." : file_.errorString());
}

void WholeFile::Commit() {
  if (!file_.commit()) Fail(file_.errorString());
}

void WholeFile::Fail(const QString& reason) const {
  throw Error(QString("Neizdevās saglabāt failu %1: %2").arg(file_.fileName(), reason));
}

void RefuseSymbolicLink(const QString& path) {
  if (QFileInfo(path).isSymLink()) {
    throw Error(QString("Fails %1 ir simboliska saite, tajā nevar rakstīt.").arg(path));
  }
}

void WriteWholeFile(const QString& path, const QByteArray& content) {
  WholeFile file(path);
  file.Write(content);
  file.Commit();
}

QByteArray ReadWholeFile(const QString& path, int most_megabytes) {
  QFile file(path);
  const qint64 most = qint64(most_megabytes) << 20;
  const auto refuse = [&] {
    return Unreadable(path, QString("tas ir lielāks par %1 MB").arg(most_megabytes));
  };
  if (!file.open(QIODevice::ReadOnly)) {
    throw Error(QString("Neizdevās nolasīt failu %1: %2").arg(path, file.errorString()));
  }
  if (most > 0 && file.size() > most) throw refuse();
  const QByteArray content = file.readAll();
  if (most > 0 && content.size() > most) throw refuse();  // it grew while it was read
  if (file.error() != QFile::NoError) {
    throw Error(QString("Neizdevās nolasīt failu %1: %2").arg(path, file.errorString()));
  }
  return content;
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
