#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace meldrux {

// A file that takes the place of what is at its path only once it is committed whole: until then,
// and after any failure, what was there stays. It is written beside the path and renamed onto it,
// so a link put at the path meanwhile is replaced rather than written through; a plain file
// replaced leaves its permissions to the new one. A symbolic link, a database, a folder, a file
// the user may not write, and anything else that is no plain file (a pipe, a device) at the path
// is refused. Each step throws an Error that names the file.
//
//   WholeFile file(path);
//   file.Write(content);
//   file.Commit();
class WholeFile {
 public:
  explicit WholeFile(const QString& path);
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  void Write(const QByteArray& content);
  void Commit();

 private:
  [[noreturn]] void Fail(const QString& reason) const;
  // Fails with what the system said of the last call.
  [[noreturn]] void FailOnError() const;

  QString path_;
  QByteArray beside_;  // The file being written, until it takes the path's place.
  int descriptor_ = -1;
};

// Why what is at the path is not replaced by a file written: it is no plain file that the user
// may write.
QString CannotReplaceFile(const QString& path);

// Whether the file at the path, not one that a link there points to, begins as a Firebird database
// does: under whatever name, it may be open.
bool IsDatabaseFile(const QString& path);

// Throws an Error when the path is a symbolic link, which a file that leaves the program must not
// be written through, or a database file, which it must not replace.
void RefuseToWriteOver(const QString& path);

// Writes the file whole, or throws an Error and leaves what was there.
void WriteWholeFile(const QString& path, const QByteArray& content);

// Removes the file at the path only when it is one that a WholeFile would replace: a plain file
// that the user may write and that is no database. What a writer refuses (a link, a database, a
// file made read-only, a folder) is left as it was. True when nothing is left at the path.
bool RemoveReplaceableFile(const QString& path);

// The program's own files, and those it has just made: whole, or an Error. A file that comes in
// from outside is read by ReadIncomingFile instead.
QByteArray ReadWholeFile(const QString& path);

// Every file that comes in is read through here, whatever it claims to be. A path that is not a
// plain file (a pipe, a device, a folder) is refused before a byte is taken, for a pipe that nobody
// writes would hold the program for good and a device never ends. The bytes are counted as they
// are taken and the read stops past `most_megabytes`, so that a file that grows while it is read
// is refused as a large one is. Throws an Error that names the file.
QByteArray ReadIncomingFile(const QString& path, int most_megabytes);

// The program's folder among the user's data, which only that user can enter. Made on first use.
QString UserDataFolder();

// A temporary folder that only the user can enter, removed with all it holds.
class PrivateFolder {
 public:
  PrivateFolder();
  explicit PrivateFolder(const QString& name_start);

  QString Path() const { return folder_.path(); }
  QString File(const QString& name) const { return folder_.filePath(name); }

 private:
  QTemporaryDir folder_;
};

// A private temporary folder for work that may be killed half way. It is claimed while it lives, so
// that what a killed run left can be told from the work of a program still running.
class WorkFolder : public PrivateFolder {
 public:
  explicit WorkFolder(const QString& kind);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

 private:
  int claim_ = -1;
};

// Removes the user's folders of this kind that no running program claims, each after `first` has
// been given its path.
void RemoveAbandonedWorkFolders(const QString& kind,
                                const std::function<void(const QString&)>& first = {});

}  // namespace meldrux
