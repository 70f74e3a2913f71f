#pragma once

#include <firebird/Interface.h>

#include <QString>
#include <memory>

#include "platform/db/db_error.h"

// The Firebird client as the rest of this folder uses it. Nothing outside includes this.

namespace meldrux::engine {

// Dialect 1: 7/2 is 3.5, a DATE has a time, and double quotes hold a text.
constexpr unsigned kDialect = 1;

// The client library, made ready on first use to open files by itself for an ordinary user.
Firebird::IMaster& Master();

struct Releaser {
  void operator()(Firebird::IReferenceCounted* object) const { object->release(); }
};
template <class Interface>
using Handle = std::unique_ptr<Interface, Releaser>;

struct Disposer {
  void operator()(Firebird::IDisposable* object) const { object->dispose(); }
};
template <class Interface>
using Owned = std::unique_ptr<Interface, Disposer>;

// Every program that opens a database file by itself must share one lock table with the others on
// it, whoever they run as and wherever their settings are, or they overwrite each other's pages.
// So the locks are kept in a folder beside the file, open to those who may write it.
QString LockFolderOf(const QString& database_path);
// Makes the folder, and throws a DbError when it cannot be used: not allowed, or no room on its
// disk for the engine's files.
QString PrepareLockFolder(const QString& database_path);
// Tells every program on the machine which lock folder this process uses for a database file, while
// it holds the file open: a file moved to another folder keeps its name's locks behind, and a
// program opening it at its new place would find the locks of that folder instead. The claim goes
// with the file itself, whatever its name.
class FileClaim {
 public:
  FileClaim() = default;
  // Throws a DbError when a program holds the file open with the locks of another folder.
  FileClaim(const QString& database_path, const QString& lock_folder);
  ~FileClaim();
  FileClaim(FileClaim&& other) noexcept;
  FileClaim& operator=(FileClaim&& other) noexcept;

 private:
  int descriptor_ = -1;
};

// Before the process opens a file, or makes one (`exists` false). The engine takes the locks of the
// first file only, so a file in another folder is refused; so is one that another program has open
// from another folder. The claim on an existing file is to be held while the file is open.
[[nodiscard]] FileClaim UseLocksOf(const QString& database_path, bool exists);
// Before the process connects to a server. The engine fixes where it keeps its locks at its first
// connection of any kind, to a server too, and a program on a server opens its own files among the
// user's data: so, unless a file was opened before, the locks are those of that folder.
void UseLocksForServer();
// Whether this process may still open the file: it has opened none yet, or only files of its
// folder.
bool TakesLocksOf(const QString& database_path);

// The engine takes SIGTERM and SIGINT when it opens its first database, shuts itself down on them
// and leaves the program running without a database. They are given back to end the program.
void LeaveEndSignalsToTheProgram();

// Passed to every call, which then throws Firebird::FbException when it fails.
Firebird::ThrowStatusWrapper* Status();

// For the calls that free their object when they succeed, and leave it alive when they fail.
template <class Interface>
void Finish(Handle<Interface>& object, void (Interface::*call)(Firebird::ThrowStatusWrapper*)) {
  (object.get()->*call)(Status());
  (void)object.release();
}

DbError Translate(const Firebird::FbException& failure, const QString& sql);

}  // namespace meldrux::engine
