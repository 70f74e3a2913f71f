#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace meldrux {

// Writes the file whole, or throws an Error and leaves what was there.
void WriteWholeFile(const QString& path, const QByteArray& content);

// Throws an Error when the file cannot be read.
QByteArray ReadWholeFile(const QString& path);

// The program's folder among the user's data, which only that user can enter. Made on first use.
QString UserDataFolder();

// A temporary folder that only the user can enter, removed with all it holds.
class PrivateFolder {
 public:
  PrivateFolder();

  QString Path() const { return folder_.path(); }
  QString File(const QString& name) const { return folder_.filePath(name); }

 private:
  QTemporaryDir folder_;
};

}  // namespace meldrux
