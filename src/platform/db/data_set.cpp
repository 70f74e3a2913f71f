#include "platform/db/data_set.h"

#include "platform/db/sql_text.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

constexpr char kKey[] = "ISN";

bool IsUnread(const QVariant& value) {
  return value.metaType() == QMetaType::fromType<UnreadBlob>();
}

bool Matches(const QVariant& value, const QVariant& sought, DataSet::Match match) {
  switch (match) {
    case DataSet::Match::AnyCase:
      return ValueText(value).compare(ValueText(sought), Qt::CaseInsensitive) == 0;
    case DataSet::Match::Prefix:
      return ValueText(value).startsWith(ValueText(sought), Qt::CaseInsensitive);
    default:
      return SameValue(value, sought);
  }
}

bool SameParams(const Params& a, const Params& b) {
  return std::ranges::equal(a, b, SameValue, &Param::value, &Param::value);
}

quint64 NewSerial() {
  static std::atomic<quint64> last = 0;
  return ++last;
}

Error RowIsGone() { return Error("Ieraksts vairs nav datu bāzē: to ir izdzēsis cits lietotājs."); }

}  // namespace

DataSet::DataSet(Source source, QObject* parent)
    : QAbstractTableModel(parent), source_(std::move(source)), serial_(NewSerial()) {
  source_.table = source_.table.toUpper();
}

DataSet::DataSet(const Columns& columns, QObject* parent)
    : QAbstractTableModel(parent), serial_(NewSerial()) {
  Show(std::make_shared<Columns>(columns), {}, std::nullopt);
}

DataSet::~DataSet() {
  for (const std::weak_ptr<Snapshot>& held : snapshots_) {
    if (const auto snapshot = held.lock()) *snapshot = {};
  }
}

// What is read

void DataSet::SetParam(const Param& param) {
  std::erase_if(params_, [&](const Param& old) {
    return old.name.compare(param.name, Qt::CaseInsensitive) == 0;
  });
  params_.push_back(param);
}

void DataSet::SetMaster(DataSet* master) {
  if (master_ == master) return;
  if (master_) master_->disconnect(this);
  master_ = master;
  if (!master) return;
  master->before_leaving_.Add(this, [this, master] {
    if (master_ == master) FinishEditing();
  });
  // The master's key also changes in place, when its new row is posted.
  connect(master, &DataSet::ValueChanged, this, [this] {
    if (!IsOpen() || SameParams(AllParams(), params_read_)) return;
    // Another row's details must not stay on screen when these cannot be read.
    if (!Guarded([this] { Read(std::nullopt); })) Replace({.state = State::Browse});
  });
}

Params DataSet::AllParams() const {
  if (!master_) return params_;
  Params params = params_;
  for (const QString& name : ToPositional(source_.sql).names) {
    params.emplace_back(name, master_->Has(name) ? master_->Value(name) : Null());
  }
  return params;  // Of two with one name the first is bound.
}

void DataSet::AddCalculated(const Column& column,
                            std::function<QVariant(const Record&)> calculate) {
  calculated_.push_back({column, std::move(calculate)});
}

void DataSet::AddLookup(const QString& name, const QString& key, const DataSet* list,
                        const QString& shown) {
  AddCalculated({.name = name}, [=](const Record& row) {
    const int position = list->Find(kKey, row.Value(key));
    return position < 0 ? Null() : list->RowAt(position).Value(shown);
  });
}

QString DataSet::Label(const QString& field) const {
  const QString label = options_.value(field.toUpper()).label;
  return label.isEmpty() ? field.toUpper() : label;
}

void DataSet::SuggestLabel(const QString& field, const QString& label) {
  if (Options(field).label.isEmpty()) Options(field).label = label;
}

// Opening and closing

Database& DataSet::Connection() const { return source_.database ? *source_.database : Db(); }

void DataSet::Open() {
  if (!IsOpen()) Read(std::nullopt);
}

void DataSet::OpenEmpty() {
  const Params params = AllParams();
  Show(Connection().Describe(source_.sql), {}, std::nullopt);
  // As a read of no rows would have left them.
  params_read_ = params;
}

void DataSet::Reopen() {
  FinishEditing();
  Read(!IsEmpty() && Has(kKey) ? std::optional(Key()) : std::nullopt);
}

void DataSet::Reopen(int key) {
  FinishEditing();
  Read(key);
}

void DataSet::Read(std::optional<int> key) {
  if (source_.sql.isEmpty()) {
    return Show(columns_, Rows(now_.rows.cbegin(), now_.rows.cend()), key);
  }
  const Params params = AllParams();
  const Result result = Connection().Run(source_.sql, params, source_.table);
  params_read_ = params;
  Show(result.columns, result.rows, key);
}

void DataSet::Load(const Rows& rows) {
  if (columns_->Count() == 0 && !rows.empty()) {
    return Show(std::make_shared<Columns>(rows[0].Layout()), rows, std::nullopt);
  }
  Rows laid_out;
  for (const Row& row : rows) {
    QVariantList values;
    for (const Column& column : *columns_) {
      values << (row.Has(column.name) ? row.Value(column.name) : Null());
    }
    laid_out.emplace_back(columns_, std::move(values));
  }
  Show(columns_, laid_out, std::nullopt);
}

void DataSet::Show(std::shared_ptr<const Columns> columns, const Rows& rows,
                   std::optional<int> key) {
  // The columns as they come, shared with the statement, unless calculated ones are to be added.
  std::shared_ptr<const Columns> layout = std::move(columns);
  const auto is_missing = [&](const Calculated& field) {
    return layout->Find(field.column.name) < 0;
  };
  if (std::ranges::any_of(calculated_, is_missing)) {
    auto widened = std::make_shared<Columns>(*layout);
    for (const Calculated& field : calculated_) {
      if (widened->Find(field.column.name) < 0) widened->Add(field.column);
    }
    layout = std::move(widened);
  }

  Contents contents{.state = State::Browse};
  contents.rows.reserve(std::ssize(rows));
  for (const Row& row : rows) Calculate(contents.rows.emplace_back(layout, row.Values()));
  contents.shown = Filtered(contents.rows);
  contents.position = contents.shown.isEmpty() ? -1 : 0;
  for (int i = 0; key && i < contents.shown.size(); ++i) {
    if (contents.rows.at(contents.shown[i]).Int(kKey) != *key) continue;
    contents.position = i;
    break;
  }
  columns_ = std::move(layout);
  Replace(std::move(contents));
}

void DataSet::Close() {
  if (IsOpen()) Replace({});
}

void DataSet::Replace(Contents contents) {
  const State old_state = now_.state;
  beginResetModel();
  now_ = std::move(contents);
  endResetModel();
  emit ValueChanged({});
  emit CurrentChanged();
  if (now_.state != old_state) emit StateChanged();
}

void DataSet::SetFilter(std::function<bool(const Record&)> accepts) {
  FinishEditing();
  filter_ = std::move(accepts);
  Contents contents = now_;
  contents.shown = Filtered(contents.rows);
  const int kept = contents.shown.indexOf(now_.shown.value(now_.position, -1));
  contents.position = contents.shown.isEmpty() ? -1 : std::max(kept, 0);
  Replace(std::move(contents));
}

QList<int> DataSet::Filtered(const QList<Row>& rows) const {
  QList<int> shown;
  for (int i = 0; i < rows.size(); ++i) {
    if (!filter_ || filter_(rows[i])) shown << i;
  }
  return shown;
}

void DataSet::Calculate(Row& row) const {
  for (const Calculated& field : calculated_) {
    row.SetAt(row.Layout().IndexOf(field.column.name), field.calculate(row));
  }
}

bool DataSet::IsStored(const Column& column) const {
  return !source_.table.isEmpty() && column.table == source_.table;
}

// The current row with what the database now holds under `key`. The query gives the joined and
// computed columns too; a row that it no longer selects is read from the table alone.
Row DataSet::ReadStored(int key) const {
  Params params = params_read_;
  params.emplace_back("ROW_KEY", key);
  const auto read = [&](const QString& source) {
    return Connection().Run(QString("SELECT * FROM %1 WHERE ISN = :ROW_KEY").arg(source), params,
                            Table());
  };

  Row row = RowAt(now_.position);
  const Rows selected =
      columns_->HasRepeatedNames() ? Rows() : read("(" + source_.sql + "\n) Q").rows;
  const Rows stored = selected.empty() ? read(CheckedName(Table())).rows : Rows();
  if (selected.empty() && stored.empty()) throw RowIsGone();
  for (int i = 0; i < columns_->Count(); ++i) {
    const Column& column = (*columns_)[i];
    if (!selected.empty() && selected[0].Has(column.name)) {
      row.SetAt(i, selected[0].Value(column.name));
    } else if (!stored.empty() && IsStored(column)) {
      row.SetAt(i, stored[0].Value(column.origin));
    }
  }
  Calculate(row);
  return row;
}

void DataSet::RefreshRow() {
  if (IsEmpty() || IsInserting()) return;
  if (source_.table.isEmpty()) return Reopen();
  Flush();
  Row row = ReadStored(Key());
  if (Connection().InUnitOfWork()) UndoOnRollback();
  if (IsEditing()) {
    const Row old = std::exchange(now_.before_edit, row);
    for (int i = 0; i < columns_->Count(); ++i) {
      const QVariant& value = Current().Values()[i];
      if (!SameValue(value, old.Values()[i])) row.SetAt(i, value);
    }
  }
  Current() = row;
  AnnounceRow();
}

// Moving

Rows DataSet::AllRows() const {
  Rows rows;
  for (int i = 0; i < Count(); ++i) rows.push_back(RowAt(i));
  return rows;
}

bool DataSet::MoveTo(int position) {
  if (position == now_.position && position >= 0) return true;
  if (position < 0 || position >= Count()) return false;
  before_leaving_();
  FinishEditing();
  if (position >= Count()) return false;
  now_.position = position;
  emit ValueChanged({});
  emit CurrentChanged();
  return true;
}

bool DataSet::Next() {
  FinishEditing();
  return MoveTo(now_.position + 1);
}

bool DataSet::Prior() {
  // A new row stands last, whether it is then saved or dropped.
  const int position = now_.position - 1;
  FinishEditing();
  return MoveTo(position);
}

bool DataSet::Locate(const QString& field, const QVariant& value, Match match) {
  return MoveTo(Find(field, value, match));
}

int DataSet::Find(const QString& field, const QVariant& value, Match match) const {
  if (IsEmpty()) return -1;
  const int column = columns_->IndexOf(field);
  for (int i = 0; i < Count(); ++i) {
    if (Matches(RowAt(i).Values()[column], value, match)) return i;
  }
  return -1;
}

// Reading

QVariant DataSet::Value(QAnyStringView field) const {
  if (IsEmpty()) return Null();
  const int index = columns_->IndexOf(field);
  const QVariant& value = RowAt(now_.position).Values()[index];
  if (!IsUnread(value)) return value;

  const QVariant blob = Connection().SelectValue(
      QString("SELECT %1 FROM %2 WHERE ISN = :ISN").arg((*columns_)[index].origin, Table()),
      {{kKey, Key()}});
  now_.rows[now_.shown[now_.position]].SetAt(index, blob);
  if (now_.state == State::Edit) now_.before_edit.SetAt(index, blob);
  return blob;
}

bool DataSet::IsNull(QAnyStringView field) const {
  return IsEmpty() || RowAt(now_.position).IsNull(field);
}

QVariant DataSet::OldValue(QAnyStringView field) const {
  const QVariant value = Value(field);  // Reads a blob into both rows.
  return IsEditing() ? now_.before_edit.Value(field) : value;
}

Row DataSet::CurrentRow() const {
  if (IsEmpty()) return {};
  for (const Column& column : *columns_) {
    if (column.IsBlob()) Value(column.name);
  }
  return RowAt(now_.position);
}

QString DataSet::DisplayText(int position, const QString& field) const {
  if (position < 0) return {};
  const int index = columns_->IndexOf(field);
  const Column& column = (*columns_)[index];
  const QVariant& value = RowAt(position).Values()[index];
  if (!value.isValid() || column.type == ColumnType::Blob) return {};
  const QString mask = options_.value(column.name).mask;
  const bool is_number = column.type == ColumnType::Number || column.type == ColumnType::Integer;
  return is_number && !mask.isEmpty() ? FormatMask(value.toDouble(), mask) : ValueText(value);
}

// Changing

void DataSet::Require(Change change) const {
  if (!IsOpen()) throw Error("Saraksts nav atvērts.", source_.sql);
  if (!Permits(change)) throw Abort();
}

void DataSet::Edit() {
  if (IsEditing()) return;
  if (IsEmpty()) return Append();
  Require(Change::Edit);
  before_edit();
  now_.before_edit = Current();
  now_.modified = false;
  Enter(State::Edit);
  try {
    after_edit();
  } catch (...) {
    Cancel();
    throw;
  }
}

void DataSet::Append() {
  Require(Change::Insert);
  before_leaving_();
  FinishEditing();
  before_insert();

  beginInsertRows({}, Count(), Count());
  now_.before_edit = Row(columns_, {});
  now_.shown << now_.rows.size();
  now_.rows << now_.before_edit;
  now_.position_before_insert = std::exchange(now_.position, Count() - 1);
  now_.state = State::Insert;
  endInsertRows();
  emit ValueChanged({});
  emit CurrentChanged();
  emit StateChanged();
  try {
    after_insert();
  } catch (...) {
    Cancel();
    throw;
  }
  now_.modified = false;
}

void DataSet::Set(const Params& values) {
  for (const auto& [field, value] : values) Assign(field, value);
}

void DataSet::Assign(const QString& field, const QVariant& value) {
  if (!IsEditing()) throw Error("Ieraksts nav atvērts labošanai.", field);
  const int index = columns_->IndexOf(field);
  const Column column = (*columns_)[index];
  const QVariant fitted = FitToColumn(value, column, Label(field));
  if (SameValue(fitted, Value(field))) return;

  Current().SetAt(index, fitted);
  Calculate(Current());
  now_.modified = true;
  emit dataChanged(this->index(now_.position, 0), this->index(now_.position, columnCount() - 1));
  emit ValueChanged(column.name);
  for (const Calculated& other : calculated_) emit ValueChanged(other.column.name.toUpper());
  field_changed(column.name);
}

void DataSet::Flush() {
  try {
    if (IsEditing()) on_flush();
  } catch (const FieldError& error) {
    emit FieldRefused(error.Field());
    throw;
  }
}

void DataSet::CheckRequired() const {
  for (const Column& column : *columns_) {
    const bool required = options_.value(column.name).required ||
                          (IsStored(column) && !column.nullable && column.name != kKey);
    if (required && IsNull(column.name)) {
      throw FieldError(column.name, QString("Lauks \"%1\" ir jāaizpilda.").arg(Label(column.name)));
    }
  }
}

void DataSet::Post() { Post(/*own_unit=*/true); }

void DataSet::PostWithinUnit() { Post(/*own_unit=*/!Connection().InUnitOfWork()); }

void DataSet::Post(bool own_unit) {
  if (!IsEditing()) return;
  if (!Permits(IsInserting() ? Change::Insert : Change::Edit)) {
    Cancel();
    throw Abort();
  }
  Flush();
  try {
    before_post();
    if (!IsEditing()) return;
    CheckRequired();
  } catch (const FieldError& error) {
    emit FieldRefused(error.Field());
    throw;
  }

  if (!source_.table.isEmpty()) Write(own_unit);
  now_.modified = false;
  Enter(State::Browse);
  AnnounceRow();
  after_post();
}

// Whether each of its columns is one of its table's, or calculated from them, and nothing else is
// written with a row: then a new row, as the database stored it, is all there is to read of it.
bool DataSet::ShowsItsTableAlone() const {
  if (!on_write.IsEmpty() || columns_->HasRepeatedNames()) return false;
  return std::ranges::all_of(*columns_, [this](const Column& column) {
    return IsStored(column) || std::ranges::any_of(calculated_, [&](const Calculated& field) {
             return field.column.name.compare(column.name, Qt::CaseInsensitive) == 0;
           });
  });
}

void DataSet::Write(bool own_unit) {
  std::optional<UnitOfWork> work;
  if (own_unit) work.emplace(Connection());
  UndoOnRollback();
  before_write(IsInserting() ? Change::Insert : Change::Edit);

  Params changed;
  for (int i = 0; i < columns_->Count(); ++i) {
    const Column& column = (*columns_)[i];
    const QVariant& value = Current().Values()[i];
    if (IsStored(column) && column.origin != kKey &&
        !SameValue(value, now_.before_edit.Values()[i])) {
      changed.emplace_back(column.origin, value);
    }
  }

  if (IsInserting() && ShowsItsTableAlone()) {
    // The row comes back from its insert as it was stored, and is not read again.
    QStringList origins;
    for (const Column& column : *columns_) {
      if (IsStored(column)) origins << column.origin;
    }
    const Row inserted = Connection().Insert(Table(), changed, origins);
    Row stored = Current();
    for (int i = 0; i < columns_->Count(); ++i) {
      const Column& column = (*columns_)[i];
      if (IsStored(column)) stored.SetAt(i, inserted.Value(column.origin));
    }
    Calculate(stored);
    if (work) work->Commit();
    Current() = stored;
    return;
  }
  if (IsInserting()) {
    Current().SetAt(columns_->IndexOf(kKey), Connection().Insert(Table(), changed));
  } else if (!changed.empty() && !Connection().Update(Table(), Key(), changed)) {
    throw RowIsGone();
  }
  on_write(IsInserting() ? Change::Insert : Change::Edit);
  const Row stored = ReadStored(Key());
  if (work) work->Commit();
  Current() = stored;
}

// A change that the database takes back comes back on screen as the edit it was. Of the writes
// within one unit of work the first decides what that is, so the unit keeps one undo of them.
void DataSet::UndoOnRollback() {
  Database& database = Connection();
  if (!database.InUnitOfWork() || database.HoldsUndoOf(serial_)) return;
  const auto snapshot = std::make_shared<Snapshot>(Snapshot{columns_, now_});
  std::erase_if(snapshots_, [](const std::weak_ptr<Snapshot>& held) { return held.expired(); });
  snapshots_.push_back(snapshot);
  database.OnRollback(
      [self = QPointer(this), snapshot] {
        if (!self) return;
        self->columns_ = snapshot->columns;
        self->Replace(snapshot->contents);
      },
      serial_);
}

void DataSet::Cancel() {
  if (!IsEditing()) return;
  now_.modified = false;
  if (IsInserting()) {
    now_.state = State::Browse;
    RemoveCurrent(now_.position_before_insert);
    emit StateChanged();
  } else {
    Current() = now_.before_edit;
    Enter(State::Browse);
    AnnounceRow();
  }
  after_cancel();
}

void DataSet::Delete() {
  if (IsInserting()) return Cancel();
  if (IsEmpty()) return;
  Require(Change::Delete);
  before_delete();
  if (!source_.table.isEmpty()) {
    UnitOfWork work(Connection());
    UndoOnRollback();
    before_write(Change::Delete);
    Connection().Execute(QString("DELETE FROM %1 WHERE ISN = :ISN").arg(CheckedName(Table())),
                         {{kKey, Key()}});
    on_write(Change::Delete);
    work.Commit();
  }
  now_.modified = false;
  const bool was_editing = std::exchange(now_.state, State::Browse) != State::Browse;
  RemoveCurrent(now_.position);
  if (was_editing) emit StateChanged();
  after_delete();
}

void DataSet::FinishEditing() {
  Flush();
  if (now_.modified) {
    Post();
  } else {
    Cancel();
  }
}

void DataSet::RemoveCurrent(int next_position) {
  beginRemoveRows({}, now_.position, now_.position);
  now_.rows.removeAt(now_.shown.takeAt(now_.position));
  for (int i = now_.position; i < Count(); ++i) --now_.shown[i];
  now_.position = std::min(next_position, Count() - 1);
  endRemoveRows();
  emit ValueChanged({});
  emit CurrentChanged();
}

void DataSet::Enter(State state) {
  now_.state = state;
  emit StateChanged();
}

void DataSet::AnnounceRow() {
  if (IsEmpty()) return;
  emit dataChanged(index(now_.position, 0), index(now_.position, columnCount() - 1));
  emit ValueChanged({});
}

void DataSet::SetPermission(std::function<bool(Change)> permits) {
  permits_ = std::move(permits);
  emit StateChanged();
}

void DataSet::SetAutoEdit(bool on) {
  auto_edit_ = on;
  emit StateChanged();
}

bool DataSet::AcceptsInput() const {
  return IsEditing() ||
         (auto_edit_ && IsOpen() && Permits(IsEmpty() ? Change::Insert : Change::Edit));
}

// The table model

int DataSet::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

int DataSet::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_->Count();
}

QVariant DataSet::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::EditRole) return RowAt(index.row()).Values()[index.column()];
  if (role == Qt::DisplayRole) return DisplayText(index.row(), (*columns_)[index.column()].name);
  return {};
}

}  // namespace meldrux
