#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "platform/db/db_error.h"
#include "platform/db/record.h"

namespace Firebird {
class IAttachment;
}

namespace meldrux {

struct DbAddress {
  QString path;  // A file, opened by the program itself, or "host:file" on a server.
  QString user = "SYSDBA";
  QString password;
  // Whether a commit waits for the disk. Given once, it stays so for the file.
  std::optional<bool> forced_writes;

  bool IsOnServer() const;
};

// Stands in a row for a blob that is not NULL and has not been read.
struct UnreadBlob {
  bool operator==(const UnreadBlob&) const = default;
};

// A read-only transaction changes no row, but still lets a generator move: what must not change
// anything is also given a user who may only read.
enum class TransactionKind { ReadWrite, ReadOnly };

struct Result {
  std::shared_ptr<const Columns> columns;
  Rows rows;
  int affected = 0;
};

// How a read that may take long, or never end, goes on. It runs in a thread of its own while the
// calling thread keeps handling its events, so the windows answer and one of them can Cancel it.
struct LongRead {
  int most_rows = 0;  // One row more ends the read with a DbError TooManyRows; 0 sets no limit.
  // Rows that take more memory than this, as they are held, end it with a DbError TooMuchData; 0
  // sets no limit. Binary blobs, such as photos, count apart, against `most_blob_bytes`: a list
  // of employees with their photos holds far more of them than any text a report gives.
  qint64 most_bytes = 0;
  qint64 most_blob_bytes = 0;
};

// One connection with one current transaction, which starts by itself and sees what others have
// committed. Results are read whole, so they outlive it. Statements take ":name" parameters in any
// case, ignore values they have no use for, and are prepared once. Every failure is a DbError.
class Database {
 public:
  explicit Database(TransactionKind kind = TransactionKind::ReadWrite);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void Connect(const DbAddress& address);
  // Makes an empty database with the Latvian character set and order, and connects to it. Fails
  // when the file exists.
  void Create(const DbAddress& address);
  // Deletes the connected database.
  void Drop();
  // What is not committed is lost. The next statement connects again, as after a lost connection.
  void Disconnect();
  bool IsConnected() const;
  const DbAddress& Address() const { return address_; }

  Rows Select(const QString& sql, const Params& params = {});
  // The first row, or the "no row". Also for RETURNING and for a procedure's results.
  Row SelectOne(const QString& sql, const Params& params = {});
  // The first column of the first row; NULL without a row.
  QVariant SelectValue(const QString& sql, const Params& params = {});
  // The number of rows changed.
  int Execute(const QString& sql, const Params& params = {});
  Result Run(const QString& sql, const Params& params, const QString& unread_blobs_of = {});
  // The columns that the statement gives, prepared but not run.
  std::shared_ptr<const Columns> Describe(const QString& sql);
  // Refuses, before it runs, a statement that is not a plain SELECT.
  Result RunSelect(const QString& sql, const Params& params = {});
  Result RunSelect(const QString& sql, const Params& params, const LongRead& read);
  // Stops the long read that is going on, in the engine: it ends with a DbError Cancelled. For the
  // events handled while it is awaited; does nothing when none is.
  void Cancel();

  // Adds a row and returns the key `ISN` that the database gave it.
  int Insert(const QString& table, const Params& values);
  // Adds a row and returns its columns `returned` as they were stored: the key, the defaults and
  // what the table's triggers set before the row was written. Its blobs are left unread.
  Row Insert(const QString& table, const Params& values, const QStringList& returned);
  // Changes the row with that key; false when there is none.
  bool Update(const QString& table, int key, const Params& values);
  // Runs a stored procedure. The arguments go in the order given; their names are for the reader.
  Row Call(const QString& procedure, const Params& arguments = {});
  // Runs every statement of a script. COMMIT in it commits, and so does its end.
  void ExecuteScript(const QString& script);

  // Inside a UnitOfWork this waits for the unit's own commit.
  void Commit();
  // Inside a UnitOfWork this goes back to the unit's start.
  void Rollback();
  bool InUnitOfWork() const { return !units_.empty(); }
  // For what mirrors rows in memory: `undo` runs if the present UnitOfWork is rolled back. The
  // undos run last to first, so of those of one `owner` (not 0) within a unit the first is what
  // is brought back: a later one is not kept, nor one that an inner unit hands on at its commit
  // when its outer unit holds one of the owner already.
  void OnRollback(std::function<void()> undo, quint64 owner = 0);
  // Whether the present unit holds an undo of `owner` already, so that a new one would be dropped.
  bool HoldsUndoOf(quint64 owner) const;

  // Statements run since the program started.
  qint64 StatementCount() const { return statement_count_; }

 private:
  friend class UnitOfWork;
  struct Connection;
  class Reader;
  struct Undo {
    quint64 owner;
    std::function<void()> run;
  };
  // A unit's undos, in the order they were given, and the owners among them.
  struct Undos {
    std::vector<Undo> steps;
    std::unordered_set<quint64> owners;

    void Add(Undo undo);
  };

  void Open(const DbAddress& address, bool create);
  Connection& Connected();
  template <class Action>
  auto Translated(const QString& sql, Action action);
  struct ReadLimit {
    int most_rows = 0;
    qint64 most_bytes = 0;
    qint64 most_blob_bytes = 0;
  };
  Result ReadSelect(Connection& connection, const QString& sql, const Params& params,
                    const ReadLimit& limit, const std::atomic<bool>* stopped = nullptr);
  void EndTransaction(bool commit);
  void BeginUnit();
  void CommitUnit();
  void AbandonUnit() noexcept;
  QString Savepoint() const;

  TransactionKind kind_;
  DbAddress address_;
  std::unique_ptr<Connection> connection_;
  std::vector<Undos> units_;
  qint64 statement_count_ = 0;
  // The attachment that a long read runs on, while it runs; Cancel may come from another thread.
  std::unique_ptr<Reader> reader_;  // Made at the first long read.
  std::mutex reading_;
  Firebird::IAttachment* read_on_ = nullptr;
  std::atomic<bool> stop_reading_ = false;
};

// The folder of the locks that every program opening the database file by itself must share, made
// ready. A program started on the file (gbak) is given it as FIREBIRD_LOCK. Throws a DbError when
// it cannot be used.
QString LockFolderFor(const QString& database_path);
// Runs `start_on(lock_folder)`, which starts a program on the database file with the locks of
// LockFolderFor and waits for it, while this process claims the file for that folder as a
// connection does: a file that a program has open from another folder (it was moved meanwhile) is
// refused with a DbError before anything starts, and none opens it from another folder until it
// is done.
void WithLocksOf(const QString& database_path,
                 const std::function<void(const QString& lock_folder)>& start_on);
// False for a file in another folder than the one whose files this program has opened: only a new
// start of the program can open it.
bool IsWithinReach(const QString& database_path);

// The program's one connection. Install it with a Seam.
Database& Db();

// All or nothing: commits made inside wait for Commit(), and leaving the scope without one rolls
// back. Units may nest; an inner one that fails undoes only its own work.
class UnitOfWork {
 public:
  explicit UnitOfWork(Database& database = Db());
  ~UnitOfWork();
  UnitOfWork(const UnitOfWork&) = delete;
  UnitOfWork& operator=(const UnitOfWork&) = delete;

  void Commit();

 private:
  Database& database_;
  bool committed_ = false;
};

}  // namespace meldrux
