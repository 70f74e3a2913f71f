#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>

#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/hook.h"

namespace meldrux {

// What a data set reads, and where it writes.
struct DataSource {
  QString sql;
  QString table;
  Database* database = nullptr;  // The program's own, Db(), when none is given.
};

// The rows of a query, held in memory, with a current row that can be edited.
//
// With a `table`, a post writes the changed columns of that table to the row with the key `ISN`,
// commits, and reads the row again; the key of a new row is the database's. Without one, posts
// change the memory only. Whatever leaves an edited row (a move, Append, Reopen) posts it first if
// it was changed and drops the edit if not. An operation that fails throws and changes nothing.
class DataSet : public QAbstractTableModel, public Record {
  Q_OBJECT

 public:
  enum class State { Inactive, Browse, Edit, Insert };
  enum class Change { Edit, Insert, Delete };
  enum class Match { Exact, AnyCase, Prefix };  // A prefix matches in any case.

  using Source = DataSource;

  explicit DataSet(Source source = {}, QObject* parent = nullptr);
  // Rows in memory only, open and empty.
  explicit DataSet(const Columns& columns, QObject* parent = nullptr);
  ~DataSet() override;

  // What is read. Changes take effect at the next opening.
  void SetSql(const QString& sql) { source_.sql = sql; }
  const QString& Sql() const { return source_.sql; }
  const QString& Table() const { return source_.table; }
  Database& Connection() const;
  void SetParam(const Param& param);
  // Parameters not set here take the master's fields of their name, and follow its current row.
  void SetMaster(DataSet* master);
  void AddCalculated(const Column& column, std::function<QVariant(const Record&)> calculate);
  // A text field that shows `shown` of the row of `list` whose `ISN` is this row's `key`.
  void AddLookup(const QString& name, const QString& key, const DataSet* list,
                 const QString& shown);

  FieldOptions& Options(const QString& field) { return options_[field.toUpper()]; }
  QString Label(const QString& field) const;
  void SuggestLabel(const QString& field, const QString& label);
  const Columns& Layout() const { return *columns_; }
  bool Has(QAnyStringView field) const { return columns_->Find(field) >= 0; }

  // Does nothing when open.
  void Open();
  // Open with no rows, laid out as the query's would be, without reading any: for a new row, where
  // there is nothing to read.
  void OpenEmpty();
  // Reads anew, open or not, and stays on the row with the current key, or goes to that with `key`.
  void Reopen();
  void Reopen(int key);
  // Shows rows made elsewhere.
  void Load(const Rows& rows);
  // Drops an edit.
  void Close();
  // Reads the current row again, after it was changed behind the data set's back. Fields that the
  // user has changed keep the user's values.
  void RefreshRow();
  // Hides the rows that fail the test; an empty one shows all.
  void SetFilter(std::function<bool(const Record&)> accepts);

  State CurrentState() const { return now_.state; }
  bool IsOpen() const { return now_.state != State::Inactive; }
  bool IsEditing() const { return now_.state == State::Edit || IsInserting(); }
  bool IsInserting() const { return now_.state == State::Insert; }
  bool IsModified() const { return now_.modified; }

  int Count() const { return static_cast<int>(now_.shown.size()); }
  bool IsEmpty() const { return Count() == 0; }
  // -1 when there is no row.
  int Position() const { return now_.position; }
  // Blobs of these rows may be unread; those of the current row are read through the data set.
  const Row& RowAt(int position) const { return now_.rows[now_.shown[position]]; }
  Rows AllRows() const;

  // False when there is no such row; the current row then stays.
  bool MoveTo(int position);
  bool First() { return MoveTo(0); }
  bool Last() { return MoveTo(Count() - 1); }
  bool Next();
  bool Prior();
  bool Locate(const QString& field, const QVariant& value, Match match = Match::Exact);
  bool LocateKey(int key) { return Locate("ISN", key); }
  // The position of the first such row, or -1, without moving.
  int Find(const QString& field, const QVariant& value, Match match = Match::Exact) const;

  // Of the current row; NULL when there is none.
  QVariant Value(QAnyStringView field) const override;
  bool IsNull(QAnyStringView field) const override;
  // Before the edit began.
  QVariant OldValue(QAnyStringView field) const;
  int Key() const { return Int("ISN"); }
  // A copy of the current row, with its blobs.
  Row CurrentRow() const;
  // The value as the user sees it, by the field's mask.
  QString DisplayText(int position, const QString& field) const;

  // Starts a new row when there is none to edit.
  void Edit();
  void Append();
  // While editing. Throws a FieldError when the value does not fit.
  template <class T>
  void Set(const QString& field, const T& value) {
    Assign(field, Param::ToValue(value));
  }
  void Set(const Params& values);
  void Clear(const QString& field) { Assign(field, Null()); }
  // Takes over what the user has typed into bound controls and not yet left.
  void Flush();
  void Post();
  // As one step of the unit of work in progress, which the caller abandons if this throws: the
  // write then needs no savepoint of its own. Outside a unit it is Post().
  void PostWithinUnit();
  void Cancel();
  // Of a new row that is not yet posted, this only cancels.
  void Delete();
  // Posts a changed row, drops an unchanged edit.
  void FinishEditing();

  // The user's rights, tested when a change begins and again when it is written. A change that is
  // not permitted is an Abort. An empty function permits all.
  void SetPermission(std::function<bool(Change)> permits);
  bool Permits(Change change) const { return !permits_ || permits_(change); }
  // Whether typing into a bound control starts an edit. Off at first.
  void SetAutoEdit(bool on);
  // Whether bound controls take input now.
  bool AcceptsInput() const;

  // For the data set's hooks to read; see kTagAskToSave.
  int Tag = 0;

  // Throwing from a "before" hook refuses the operation. `before_post` may also Cancel(): the post
  // then ends with nothing written. What `after_insert` sets does not count as a change.
  Hook<> before_edit, after_edit, before_insert, after_insert;
  Hook<> before_post, after_post, before_delete, after_delete, after_cancel;
  // Inside the transaction of a post or delete, before its statement: for what must come first,
  // such as a lock that others take in the same order. What it sets in the row is written too.
  Hook<Change> before_write;
  // Inside the transaction of a post or delete, after its statement: for what must go with it.
  Hook<Change> on_write;
  // A field of the edited row got another value. The name is in capitals.
  Hook<const QString&> field_changed;
  // Bound controls hand over what was typed.
  Hook<> on_flush;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 signals:
  void StateChanged();
  // Another row became current, or the rows were read anew.
  void CurrentChanged();
  // One field of the current row, or with an empty name all of them, must be shown again.
  void ValueChanged(const QString& field);
  // A post failed because of this field.
  void FieldRefused(const QString& field);

 private:
  // All that a rollback has to bring back.
  struct Contents {
    State state = State::Inactive;
    QList<Row> rows;
    QList<int> shown;  // The indexes in `rows` that pass the filter.
    int position = -1;
    int position_before_insert = -1;
    Row before_edit;
    bool modified = false;
  };

  // What an undo of a unit of work brings back. Let go when the data set goes, as nothing is left
  // to bring it back to, while the undo may be held until the outermost unit ends.
  struct Snapshot {
    std::shared_ptr<const Columns> columns;
    Contents contents;
  };

  struct Calculated {
    Column column;
    std::function<QVariant(const Record&)> calculate;
  };

  Row& Current() { return now_.rows[now_.shown[now_.position]]; }
  Params AllParams() const;
  void Read(std::optional<int> key);
  void Show(std::shared_ptr<const Columns> columns, const Rows& rows, std::optional<int> key);
  void Replace(Contents contents);
  QList<int> Filtered(const QList<Row>& rows) const;
  void Calculate(Row& row) const;
  bool IsStored(const Column& column) const;
  Row ReadStored(int key) const;
  void Assign(const QString& field, const QVariant& value);
  void Require(Change change) const;
  void CheckRequired() const;
  void Post(bool own_unit);
  bool ShowsItsTableAlone() const;
  void Write(bool own_unit);
  void UndoOnRollback();
  void RemoveCurrent(int next_position);
  void Enter(State state);
  void AnnounceRow();

  Source source_;
  Params params_;
  QPointer<DataSet> master_;
  Params params_read_;
  std::vector<Calculated> calculated_;
  QHash<QString, FieldOptions> options_;
  std::function<bool(const Record&)> filter_;
  std::function<bool(Change)> permits_;
  std::shared_ptr<const Columns> columns_ = std::make_shared<Columns>();
  mutable Contents now_;  // Reading a blob fills it in.
  // Its undos' own, as a data set at this one's address later is another.
  const quint64 serial_;
  std::vector<std::weak_ptr<Snapshot>> snapshots_;  // Those that undos hold.
  bool auto_edit_ = false;
  // Before a master leaves its row, its details finish theirs.
  Hook<> before_leaving_;
};

}  // namespace meldrux
