#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace meldrux {

// A file that takes the place of what is at its path only once it is committed whole: until then,
// and after any failure, what was there stays. A symbolic link at the path is refused, for writing
// through it would replace whatever file it points to; the folders on the way may be links.
// Each step throws an Error that names the file.
//
//   WholeFile file(path);
//   file.Write(content);
//   file.Commit();
class WholeFile {
 public:
  explicit WholeFile(const QString& path);
  void Write(const QByteArray& content);
  void Commit();

 private:
  [[noreturn]] void Fail(const QString& reason) const;

  QSaveFile file_;
};

// Throws an Error when the path is a symbolic link, which a file that leaves the program must not
// be written through.
void RefuseSymbolicLink(const QString& path);

// Writes the file whole, or throws an Error and leaves what was there.
void WriteWholeFile(const QString& path, const QByteArray& content);

// Throws an Error when the file cannot be read, or, with `most_megabytes` given, when it is larger
// than that: refused before its bytes are read, since a file that came in may be of any size.
QByteArray ReadWholeFile(const QString& path, int most_megabytes = 0);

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
