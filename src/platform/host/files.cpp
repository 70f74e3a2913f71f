#include "platform/host/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/host/error.h"

namespace meldrux {

void WriteWholeFile(const QString& path, const QByteArray& content) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
    throw Error(QString("Neizdevās saglabāt failu %1: %2").arg(path, file.errorString()));
  }
}

QByteArray ReadWholeFile(const QString& path) {
  QFile file(path);
  const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
