#include "platform/host/files.h"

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

PrivateFolder::PrivateFolder() : folder_(QDir::temp().filePath("meldrux-XXXXXX")) {
  if (!folder_.isValid()) throw Error("Neizdevās izveidot pagaidu mapi: " + folder_.errorString());
}

}  // namespace meldrux
