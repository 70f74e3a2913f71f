#include "platform/db/database.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QRegularExpression>
#include <condition_variable>
#include <thread>

#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "platform/host/seam.h"

namespace meldrux {
namespace {

using engine::Handle;
using engine::Status;
using Firebird::IXpbBuilder;

constexpr int kPageSize = 8192;
constexpr unsigned char kLockTimeoutSeconds = 3;
// Texts with a selection's keys in them never come again, so the cache must not grow for ever.
constexpr size_t kMostPreparedStatements = 500;
// How long the windows may stand still while a long read is awaited without handling events.
constexpr int kUnnoticedWaitMs = 50;

constexpr unsigned char kTransactionOptions[] = {isc_tpb_version3,
                                                 isc_tpb_write,
                                                 isc_tpb_read_committed,
                                                 isc_tpb_rec_version,
                                                 isc_tpb_wait,
                                                 isc_tpb_lock_timeout,
                                                 1,
                                                 kLockTimeoutSeconds};
// Sees what others have committed, and waits for no one: it takes no locks.
constexpr unsigned char kReadOnlyOptions[] = {
    isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};

engine::Owned<IXpbBuilder> ConnectionOptions(const DbAddress& address, bool create) {
  engine::Owned<IXpbBuilder> options(
      engine::Master().getUtilInterface()->getXpbBuilder(Status(), IXpbBuilder::DPB, nullptr, 0));
  options->insertTag(Status(), isc_dpb_utf8_filename);
  options->insertString(Status(), isc_dpb_user_name, address.user.toUtf8());
  options->insertString(Status(), isc_dpb_password, address.password.toUtf8());
  options->insertString(Status(), isc_dpb_lc_ctype, "UTF8");
  options->insertInt(Status(), isc_dpb_sql_dialect, engine::kDialect);
  if (address.forced_writes) {
    options->insertInt(Status(), isc_dpb_force_write, *address.forced_writes);
  }
  if (create) {
    options->insertInt(Status(), isc_dpb_page_size, kPageSize);
    options->insertString(Status(), isc_dpb_set_db_charset, "WIN1257");
  }
  return options;
}

// "A, B" for the pattern "%1"; "A = :A, B = :B" for "%1 = :%1".
QString ListNames(const Params& params, const QString& pattern) {
  QStringList items;
  for (const Param& param : params) items << pattern.arg(CheckedName(param.name));
  return items.join(", ");
}

}  // namespace

bool DbAddress::IsOnServer() const {
  // One letter before the colon is a drive.
  static const QRegularExpression kHost(R"(^([^/\\:]{2,}|\[[^\]]+\])(/\w+)?:)");
  return kHost.match(path).hasMatch();
}

struct Database::Connection {
  explicit Connection(TransactionKind kind) : kind(kind) {}
  ~Connection() {
    statements.clear();
    try {
      if (transaction) engine::Finish(transaction, &Firebird::ITransaction::rollback);
      if (attachment) engine::Finish(attachment, &Firebird::IAttachment::detach);
    } catch (const Firebird::FbException&) {
      // The server is gone, and has rolled back by itself.
    }
  }

  Firebird::ITransaction& Transaction() {
    if (!transaction) {
      const bool reads_only = kind == TransactionKind::ReadOnly;
      transaction.reset(attachment->startTransaction(
          Status(), reads_only ? sizeof kReadOnlyOptions : sizeof kTransactionOptions,
          reads_only ? kReadOnlyOptions : kTransactionOptions));
    }
    return *transaction;
  }

  Statement& Prepared(const QString& sql) {
    if (statements.size() >= kMostPreparedStatements) statements.clear();
    return statements.try_emplace(sql, *attachment, Transaction(), sql).first->second;
  }

  TransactionKind kind;
  // Held until the attachment has gone.
  engine::FileClaim claim;
  Handle<Firebird::IAttachment> attachment;
  Handle<Firebird::ITransaction> transaction;
  std::unordered_map<QString, Statement> statements;
};

// The thread of a connection's long reads, kept for the next one: the reads come one at a time,
// and starting a thread for each would cost more than a small statement.
class Database::Reader {
 public:
  Reader() : thread_([this] { Serve(); }) {}
  ~Reader() {
    {
      const std::scoped_lock lock(mutex_);
      ending_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  // Returns when the job is done. A wait that could be seen is spent handling the events; when
  // the program leaves that loop as it ends, `abandon` is asked to end the job.
  void Run(std::function<void()> job, const std::function<void()>& abandon) {
    QEventLoop waiting;
    std::unique_lock lock(mutex_);
    job_ = std::move(job);
    done_ = false;
    loop_ = &waiting;
    wake_.notify_all();
    const auto is_done = [this] { return done_; };
    if (!finished_.wait_for(lock, std::chrono::milliseconds(kUnnoticedWaitMs), is_done) &&
        QCoreApplication::instance()) {
      lock.unlock();
      waiting.exec();
      lock.lock();
      if (!done_) {
        lock.unlock();
        abandon();
        lock.lock();
      }
    }
    finished_.wait(lock, is_done);
    loop_ = nullptr;
  }

 private:
  void Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return ending_ || job_; });
      if (ending_) return;
      const std::function<void()> job = std::exchange(job_, {});
      lock.unlock();
      job();
      lock.lock();
      done_ = true;
      if (loop_) QMetaObject::invokeMethod(loop_, &QEventLoop::quit, Qt::QueuedConnection);
      finished_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::function<void()> job_;
  bool done_ = true;
  bool ending_ = false;
  QEventLoop* loop_ = nullptr;
  std::thread thread_;  // Last, so that it starts when the rest is made.
};

Database::Database(TransactionKind kind) : kind_(kind) {}
Database::~Database() = default;

template <class Action>
auto Database::Translated(const QString& sql, Action action) {
  try {
    return action();
  } catch (const Firebird::FbException& failure) {
    const DbError error = engine::Translate(failure, sql);
    if (error.Cause() == DbError::Kind::ConnectionLost) Disconnect();
    throw error;
  }
}

void Database::Connect(const DbAddress& address) { Open(address, /*create=*/false); }

void Database::Create(const DbAddress& address) {
  Open(address, /*create=*/true);
  // The set's own default order puts Č after Z.
  ExecuteScript("ALTER CHARACTER SET WIN1257 SET DEFAULT COLLATION WIN1257_LV");
}

void Database::Open(const DbAddress& address, bool create) {
  Disconnect();
  address_ = address;
  if (address.path.isEmpty()) throw DbError(DbError::Kind::Other, "Nav izvēlēta datu bāze.", {});
  engine::FileClaim claim;
  if (address.IsOnServer()) {
    engine::UseLocksForServer();
  } else {
    claim = engine::UseLocksOf(address.path, /*exists=*/!create);
  }
  Translated(address.path, [&] {
    const Handle<Firebird::IProvider> provider(engine::Master().getDispatcher());
    const auto options = ConnectionOptions(address, create);
    const QByteArray path = address.path.toUtf8();
    const unsigned size = options->getBufferLength(Status());
    const unsigned char* bytes = options->getBuffer(Status());

    auto connection = std::make_unique<Connection>(kind_);
    connection->attachment.reset(create ? provider->createDatabase(Status(), path, size, bytes)
                                        : provider->attachDatabase(Status(), path, size, bytes));
    // A file just made is claimed once it is there, which no other program can have had open.
    if (create && !address.IsOnServer()) {
      claim = engine::FileClaim(address.path, engine::LockFolderOf(address.path));
    }
    connection->claim = std::move(claim);
    connection_ = std::move(connection);
  });
  engine::LeaveEndSignalsToTheProgram();
  address_.forced_writes.reset();
}

void Database::Drop() {
  Connection& connection = Connected();
  EndTransaction(/*commit=*/false);
  connection.statements.clear();
  Translated(address_.path,
             [&] { engine::Finish(connection.attachment, &Firebird::IAttachment::dropDatabase); });
  Disconnect();
}

void Database::Disconnect() { connection_.reset(); }

bool Database::IsConnected() const { return connection_ != nullptr; }

Database::Connection& Database::Connected() {
  if (connection_) return *connection_;
  // The unit's first half went with the connection; its second must not be saved alone.
  if (InUnitOfWork()) {
    throw DbError(DbError::Kind::ConnectionLost, "Nav savienojuma ar datu bāzi.", address_.path);
  }
  Connect(DbAddress(address_));
  return *connection_;
}

Result Database::Run(const QString& sql, const Params& params, const QString& unread_blobs_of) {
  Connection& connection = Connected();
  ++statement_count_;
  return Translated(sql, [&] {
    return connection.Prepared(sql).Run(connection.Transaction(), params, unread_blobs_of);
  });
}

std::shared_ptr<const Columns> Database::Describe(const QString& sql) {
  Connection& connection = Connected();
  return Translated(sql, [&] { return connection.Prepared(sql).Layout(); });
}

Result Database::RunSelect(const QString& sql, const Params& params) {
  Connection& connection = Connected();
  ++statement_count_;
  return Translated(sql, [&] { return ReadSelect(connection, sql, params, {}); });
}

Result Database::RunSelect(const QString& sql, const Params& params, const LongRead& read) {
  Connection& connection = Connected();
  ++statement_count_;
  // Refused, or prepared, before the thread starts: a statement that writes never runs aside.
  Translated(sql, [&] { ReadSelect(connection, sql, params, {.most_rows = -1}); });

  std::optional<Result> result;
  std::exception_ptr failure;
  {
    const std::scoped_lock running(reading_);
    read_on_ = connection.attachment.get();
    stop_reading_ = false;
  }
  // The reading thread only reads: what a failure means, and a lost connection, are dealt with
  // here, where Cancel cannot meet a connection being let go.
  if (!reader_) reader_ = std::make_unique<Reader>();
  reader_->Run(
      [&] {
        try {
          result = ReadSelect(connection, sql, params,
                              {.most_rows = read.most_rows,
                               .most_bytes = read.most_bytes,
                               .most_blob_bytes = read.most_blob_bytes},
                              &stop_reading_);
        } catch (...) {
          failure = std::current_exception();
        }
      },
      [this] { Cancel(); });
  {
    const std::scoped_lock running(reading_);
    read_on_ = nullptr;
  }
  if (failure) Translated(sql, [&] { std::rethrow_exception(failure); });
  return std::move(*result);
}

void Database::Cancel() {
  const std::scoped_lock running(reading_);
  if (!read_on_) return;
  // The engine stops a statement that it is working on; between its calls the reading thread
  // stops by itself.
  stop_reading_ = true;
  try {
    read_on_->cancelOperation(engine::Status(), fb_cancel_raise);
  } catch (const Firebird::FbException&) {
    // It had just ended, and there was nothing left to stop.
  }
}

// A plain SELECT, refused before it runs when it is anything else. With `most_rows` -1 it is only
// prepared.
Result Database::ReadSelect(Connection& connection, const QString& sql, const Params& params,
                            const ReadLimit& limit, const std::atomic<bool>* stopped) {
  static const QRegularExpression kPlainSelect(
      R"(^(\s|--[^\n]*\n|/\*.*?\*/)*(SELECT|WITH)\b)",
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  // The words first, so that a statement that writes is told so and not what it may not touch.
  const auto refuse = [&] {
    return DbError(DbError::Kind::Other, "Vaicājumam ir tikai jānolasa dati (SELECT).", sql);
  };
  if (!kPlainSelect.match(sql).hasMatch()) throw refuse();
  Statement& statement = connection.Prepared(sql);
  if (!statement.IsSelect()) throw refuse();
  if (limit.most_rows < 0) return {};
  return statement.Run(connection.Transaction(), params, {},
                       {.most_rows = limit.most_rows,
                        .most_bytes = limit.most_bytes,
                        .most_blob_bytes = limit.most_blob_bytes,
                        .stopped = stopped});
}

Rows Database::Select(const QString& sql, const Params& params) { return Run(sql, params).rows; }

Row Database::SelectOne(const QString& sql, const Params& params) {
  const Rows rows = Select(sql, params);
  return rows.empty() ? Row() : rows.front();
}

QVariant Database::SelectValue(const QString& sql, const Params& params) {
  return SelectOne(sql, params).Values().value(0);
}

int Database::Execute(const QString& sql, const Params& params) {
  return Run(sql, params).affected;
}

int Database::Insert(const QString& table, const Params& values) {
  return Insert(table, values, {"ISN"}).Int("ISN");
}

Row Database::Insert(const QString& table, const Params& values, const QStringList& returned) {
  // Made anew for every row an import enters, so put together piece by piece.
  QString sql = "INSERT INTO " + CheckedName(table);
  if (values.empty()) {
    sql += " DEFAULT VALUES";
  } else {
    QString names, places;
    for (const Param& value : values) {
      const QString& name = CheckedName(value.name);
      if (!names.isEmpty()) names += ", ", places += ", ";
      names += name;
      places += ':' + name;
    }
    sql += " (" + names + ") VALUES (" + places + ")";
  }
  sql += " RETURNING ";
  for (qsizetype i = 0; i < returned.size(); ++i) {
    if (i > 0) sql += ", ";
    sql += CheckedName(returned[i]);
  }
  return Run(sql, values, table.toUpper()).rows.front();
}

bool Database::Update(const QString& table, int key, const Params& values) {
  Params params = values;
  params.emplace_back("OLD_ISN", key);
  return Execute(QString("UPDATE %1 SET %2 WHERE ISN = :OLD_ISN")
                     .arg(CheckedName(table), ListNames(values, "%1 = :%1")),
                 params) > 0;
}

Row Database::Call(const QString& procedure, const Params& arguments) {
  return SelectOne(
      QString("EXECUTE PROCEDURE %1 %2").arg(CheckedName(procedure), ListNames(arguments, ":%1")),
      arguments);
}

void Database::ExecuteScript(const QString& script) {
  for (const QString& sql : SplitScript(script)) {
    // A prepared statement keeps the tables it names from being altered.
    Connected().statements.clear();
    if (sql.compare("COMMIT", Qt::CaseInsensitive) == 0) {
      Commit();
    } else {
      Execute(sql);
    }
  }
  Connected().statements.clear();
  Commit();
}

void Database::Commit() {
  if (!InUnitOfWork()) EndTransaction(/*commit=*/true);
}

void Database::Rollback() {
  if (units_.size() > 1) {
    Execute("ROLLBACK TO SAVEPOINT " + Savepoint());
  } else {
    EndTransaction(/*commit=*/false);
  }
  if (!InUnitOfWork()) return;
  const Undos undos = std::exchange(units_.back(), {});
  for (auto undo = undos.steps.rbegin(); undo != undos.steps.rend(); ++undo) undo->run();
}

void Database::OnRollback(std::function<void()> undo, quint64 owner) {
  if (InUnitOfWork()) units_.back().Add({owner, std::move(undo)});
}

bool Database::HoldsUndoOf(quint64 owner) const {
  return owner != 0 && InUnitOfWork() && units_.back().owners.contains(owner);
}

void Database::Undos::Add(Undo undo) {
  if (undo.owner != 0 && !owners.insert(undo.owner).second) return;
  steps.push_back(std::move(undo));
}

void Database::EndTransaction(bool commit) {
  if (!connection_ || !connection_->transaction) return;
  Translated(commit ? "COMMIT" : "ROLLBACK", [&] {
    engine::Finish(connection_->transaction,
                   commit ? &Firebird::ITransaction::commit<Firebird::ThrowStatusWrapper>
                          : &Firebird::ITransaction::rollback<Firebird::ThrowStatusWrapper>);
  });
}

QString Database::Savepoint() const { return QString("UNIT_%1").arg(units_.size()); }

void Database::BeginUnit() {
  Connected();
  if (InUnitOfWork()) Execute(QString("SAVEPOINT UNIT_%1").arg(units_.size() + 1));
  units_.emplace_back();
}

void Database::CommitUnit() {
  Connected();
  if (units_.size() == 1) {
    EndTransaction(/*commit=*/true);
  } else {
    Execute("RELEASE SAVEPOINT " + Savepoint());
    // What the outer unit holds of an owner is older than the inner unit's undo, and wins.
    Undos& outer = units_[units_.size() - 2];
    for (Undo& undo : units_.back().steps) outer.Add(std::move(undo));
  }
  units_.pop_back();
}

void Database::AbandonUnit() noexcept {
  try {
    Rollback();
  } catch (...) {
    // Work that cannot be undone must not be committed later: the server undoes it when we leave.
    Disconnect();
    const Undos& undos = units_.back();
    for (auto undo = undos.steps.rbegin(); undo != undos.steps.rend(); ++undo) Guarded(undo->run);
  }
  units_.pop_back();
}

QString LockFolderFor(const QString& database_path) {
  return engine::PrepareLockFolder(database_path);
}

void WithLocksOf(const QString& database_path,
                 const std::function<void(const QString& lock_folder)>& start_on) {
  const QString folder = engine::PrepareLockFolder(database_path);
  const engine::FileClaim claim(database_path, folder);
  start_on(folder);
}

bool IsWithinReach(const QString& database_path) { return engine::TakesLocksOf(database_path); }

Database& Db() {
  Database* database = Seam<Database>::Current();
  if (!database) throw DbError(DbError::Kind::Other, "Nav izvēlēta datu bāze.", {});
  return *database;
}

UnitOfWork::UnitOfWork(Database& database) : database_(database) { database_.BeginUnit(); }

UnitOfWork::~UnitOfWork() {
  if (!committed_) database_.AbandonUnit();
}

void UnitOfWork::Commit() {
  if (committed_) return;
  database_.CommitUnit();
  committed_ = true;
}

}  // namespace meldrux
