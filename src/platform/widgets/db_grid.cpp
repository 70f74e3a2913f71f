#include "platform/widgets/db_grid.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>

#include "platform/formats/latvian.h"
#include "platform/host/settings.h"
#include "platform/widgets/commands.h"
#include "platform/widgets/layout.h"

namespace meldrux {
namespace {

constexpr char kSection[] = "GridSetup";

int NaturalWidth(const Column* column) {
  if (!column) return 12;
  switch (column->type) {
    case ColumnType::Integer:
      return 6;
    case ColumnType::Number:
    case ColumnType::Date:
      return 10;
    default:
      return column->size > 0 ? std::min(column->size + 1, 24) : 24;
  }
}

}  // namespace

// The grid's columns over the data set's rows. Only the cells in sight are ever asked for.
class DbGrid::Model : public QAbstractTableModel {
 public:
  explicit Model(DbGrid& grid) : QAbstractTableModel(&grid), grid_(grid) {
    // Rows that come and go are resets too: else the view would pick a current row of its own.
    const DataSet* rows = grid.rows_;
    const auto begin = [this] { beginResetModel(); };
    const auto end = [this] { endResetModel(); };
    connect(rows, &DataSet::modelAboutToBeReset, this, begin);
    connect(rows, &DataSet::rowsAboutToBeInserted, this, begin);
    connect(rows, &DataSet::rowsAboutToBeRemoved, this, begin);
    connect(rows, &DataSet::modelReset, this, end);
    connect(rows, &DataSet::rowsInserted, this, end);
    connect(rows, &DataSet::rowsRemoved, this, end);
    connect(rows, &DataSet::dataChanged, this, [this](const QModelIndex& changed) {
      emit dataChanged(index(changed.row(), 0), index(changed.row(), columnCount() - 1));
    });
  }

  void Change(const std::function<void()>& change) {
    beginResetModel();
    change();
    endResetModel();
  }

  const Column* ColumnAt(int index) const {
    const int found = grid_.rows_ ? grid_.rows_->Layout().Find(grid_.columns_[index].field) : -1;
    return found < 0 ? nullptr : &grid_.rows_->Layout()[found];
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return grid_.rows_ ? grid_.rows_->rowCount(parent) : 0;
  }

  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(grid_.columns_.size());
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    const bool editable = index.isValid() && grid_.columns_[index.column()].editable &&
                          grid_.rows_ && grid_.rows_->AcceptsInput();
    return QAbstractTableModel::flags(index).setFlag(Qt::ItemIsEditable, editable);
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section >= columnCount()) return {};
    const GridColumn& column = grid_.columns_[section];
    if (role == Qt::DisplayRole) return column.title.isEmpty() ? column.field : column.title;
    return role == Qt::TextAlignmentRole ? Alignment(section) : QVariant();
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    try {
      if (role == Qt::DisplayRole || role == Qt::EditRole) return Text(index);
      if (role == Qt::TextAlignmentRole) return Alignment(index.column());
      return Style(index, role);
    } catch (const Error& error) {
      // No dialog can open in the middle of painting.
      return role == Qt::DisplayRole ? error.Message() : QVariant();
    }
  }

 private:
  QString Text(const QModelIndex& index) const {
    const GridColumn& column = grid_.columns_[index.column()];
    const Row& row = grid_.rows_->RowAt(index.row());
    if (column.text) return column.text(row);
    if (column.mask.isEmpty()) return grid_.rows_->DisplayText(index.row(), column.field);
    return row.IsNull(column.field) ? QString() : FormatMask(row.Double(column.field), column.mask);
  }

  QVariant Alignment(int index) const {
    Qt::Alignment align = grid_.columns_[index].align;
    if (!align) {
      const Column* column = grid_.columns_[index].text ? nullptr : ColumnAt(index);
      const bool is_number =
          column && (column->type == ColumnType::Number || column->type == ColumnType::Integer);
      align = is_number ? Qt::AlignRight : Qt::AlignLeft;
    }
    return (align | Qt::AlignVCenter).toInt();
  }

  QVariant Style(const QModelIndex& index, int role) const {
    if (!grid_.style_) return {};
    if (role != Qt::BackgroundRole && role != Qt::ForegroundRole && role != Qt::FontRole) return {};
    const GridCellStyle style =
        grid_.style_(grid_.rows_->RowAt(index.row()), grid_.columns_[index.column()].field);
    if (role == Qt::FontRole) {
      QFont font = grid_.font();
      font.setBold(style.bold);
      return font;
    }
    const QColor colour = role == Qt::BackgroundRole ? style.background : style.foreground;
    return colour.isValid() ? QBrush(colour) : QVariant();
  }

  DbGrid& grid_;
};

DbGrid::DbGrid(const QString& name, DataSet& rows, std::vector<GridColumn> columns)
    : rows_(&rows), model_(new Model(*this)) {
  setObjectName(name);
  setModel(model_);
  setSelectionBehavior(SelectRows);
  setSelectionMode(SingleSelection);
  setTabKeyNavigation(false);
  setAlternatingRowColors(true);
  setWordWrap(false);
  setHorizontalScrollMode(ScrollPerPixel);
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  horizontalHeader()->setMinimumSectionSize(CharactersWide(this, 2));
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(true);
  // A title is for sorting; it must not also select its column and so move the current row.
  disconnect(horizontalHeader(), SIGNAL(sectionPressed(int)), this, nullptr);
  disconnect(horizontalHeader(), SIGNAL(sectionEntered(int)), this, nullptr);

  connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int section) { emit TitleClicked(columns_[section].field); });
  connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
    if (index.row() == rows_->Position()) emit CellClicked(columns_[index.column()].field);
  });
  connect(this, &QTableView::doubleClicked, this, &DbGrid::RowActivated);
  connect(&rows, &DataSet::CurrentChanged, this, &DbGrid::FollowDataSet);
  connect(&rows, &DataSet::StateChanged, this, [this] {
    if (!rows_->IsEditing() && indexWidget(edited_)) {
      QTableView::closeEditor(indexWidget(edited_), QAbstractItemDelegate::NoHint);
    }
  });
  rows.on_flush.Add(this, [this] { StoreEditor(); });
  SetColumns(std::move(columns));
}

DbGrid::~DbGrid() {
  if (remembers_layout_ && isVisible()) SaveGridSetup(this);
  setModel(nullptr);
}

void DbGrid::SetColumns(std::vector<GridColumn> columns) {
  model_->Change([&] { columns_ = std::move(columns); });
  for (int i = 0; i < std::ssize(columns_); ++i) {
    GridColumn& column = columns_[i];
    column.field = column.field.toUpper();
    setColumnHidden(i, !column.visible);
    if (!column.title.isEmpty()) rows_->SuggestLabel(column.field, column.title);
  }
  sized_ = false;
  FollowDataSet();
}

int DbGrid::ColumnOf(const QString& field) const {
  const auto found = std::ranges::find(columns_, field.toUpper(), &GridColumn::field);
  return found == columns_.end() ? -1 : static_cast<int>(found - columns_.begin());
}

void DbGrid::SetColumnVisible(const QString& field, bool visible) {
  setColumnHidden(ColumnOf(field), !visible);
}

void DbGrid::SetTitle(const QString& field, const QString& title) {
  const int column = ColumnOf(field);
  columns_.at(column).title = title;
  emit model_->headerDataChanged(Qt::Horizontal, column, column);
}

void DbGrid::SetCellStyle(std::function<GridCellStyle(const Record&, const QString&)> style) {
  style_ = std::move(style);
  viewport()->update();
}

void DbGrid::ShowSorting(const QString& field, Qt::SortOrder order) {
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSortIndicator(ColumnOf(field), order);
}

void DbGrid::RememberLayout() {
  remembers_layout_ = true;
  LoadGridSetup(this);
}

QSize DbGrid::sizeHint() const {
  int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
  for (int i = 0; i < std::ssize(columns_); ++i) width += columnWidth(i);
  return {std::min(width, CharactersWide(this, 110)), verticalHeader()->defaultSectionSize() * 13};
}

// Once the fields are known.
void DbGrid::SizeColumns() {
  if (sized_) return;
  for (int i = 0; i < std::ssize(columns_); ++i) {
    const int own = columns_[i].width;
    const int natural = CharactersWide(this, NaturalWidth(model_->ColumnAt(i)) + 2);
    const bool hidden = isColumnHidden(i);
    setColumnHidden(i, false);
    setColumnWidth(i, own ? CharactersWide(this, own + 1)
                          : std::max(natural, horizontalHeader()->sectionSizeHint(i)));
    setColumnHidden(i, hidden);
  }
  sized_ = rows_->IsOpen();
  updateGeometry();
}

void DbGrid::FollowDataSet() {
  SizeColumns();
  const QScopedValueRollback following(following_, true);
  int column = std::min(current_column_, model_->columnCount() - 1);
  if (column < 0) return;
  if (isColumnHidden(column)) column = std::max(columnAt(0), 0);
  const int sideways = horizontalScrollBar()->value();
  const QModelIndex current = model_->index(rows_->Position(), column);
  const auto extent =
      selectionBehavior() == SelectRows ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate;
  selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | extent);
  horizontalScrollBar()->setValue(sideways);
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (following_ || !current.isValid() || !rows_) return;
  current_column_ = current.column();
  if (current.row() == rows_->Position()) return;
  const int row = current.row();
  Guarded([&] { rows_->MoveTo(row); });
  // After the click or key has done with the selection.
  if (rows_->Position() != row) {
    QMetaObject::invokeMethod(this, &DbGrid::FollowDataSet, Qt::QueuedConnection);
  }
}

void DbGrid::keyPressEvent(QKeyEvent* event) {
  const bool is_enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (is_enter && state() != EditingState &&
      isSignalConnected(QMetaMethod::fromSignal(&DbGrid::RowActivated))) {
    emit RowActivated();
    return;
  }
  QTableView::keyPressEvent(event);
}

void DbGrid::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  if (currentIndex().isValid() && !viewport()->rect().intersects(visualRect(currentIndex()))) {
    scrollTo(currentIndex());
  }
}

void DbGrid::hideEvent(QHideEvent* event) {
  if (remembers_layout_) SaveGridSetup(this);
  QTableView::hideEvent(event);
}

bool DbGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool handled = QTableView::edit(index, trigger, event);
  if (state() != EditingState || !indexWidget(index)) return handled;
  edited_ = index;
  if (!Guarded([this] { rows_->Edit(); })) {
    QTableView::closeEditor(indexWidget(index), QAbstractItemDelegate::NoHint);
  }
  return handled;
}

void DbGrid::StoreEditor() {
  auto* editor = qobject_cast<QLineEdit*>(indexWidget(edited_));
  if (!editor || !editor->isModified() || !rows_ || !rows_->IsEditing()) return;
  const QString text = editor->text();
  rows_->Set(columns_[edited_.column()].field, text.isEmpty() ? Null() : text);
  editor->setModified(false);
}

void DbGrid::commitData(QWidget*) {
  if (storing_) return;  // The error dialog takes the focus, which commits again.
  const QScopedValueRollback storing(storing_, true);
  refused_ = !Guarded([this] { StoreEditor(); });
}

void DbGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (storing_ || std::exchange(refused_, false)) return;  // What was typed stays.
  QTableView::closeEditor(editor, hint);
}

void SaveGridSetup(const DbGrid* grid) {
  QJsonArray stored;
  const QHeaderView* header = grid->horizontalHeader();
  for (int place = 0; place < header->count(); ++place) {
    const int column = header->logicalIndex(place);
    stored << QJsonObject{{"field", grid->GridColumns()[column].field},
                          {"width", grid->columnWidth(column)},
                          {"visible", !grid->isColumnHidden(column)}};
  }
  RegWriteString(QJsonDocument(stored).toJson(QJsonDocument::Compact), grid->objectName(),
                 kSection);
}

void LoadGridSetup(DbGrid* grid) {
  const QJsonArray stored =
      QJsonDocument::fromJson(RegReadString(grid->objectName(), kSection).toUtf8()).array();
  const auto column_of = [&](const QJsonValue& entry) {
    return grid->ColumnOf(entry["field"].toString());
  };
  QHeaderView* header = grid->horizontalHeader();
  if (stored.size() != header->count()) return;
  for (const QJsonValue entry : stored) {
    if (column_of(entry) < 0) return;
  }

  for (int place = 0; place < stored.size(); ++place) {
    const QJsonValue entry = stored[place];
    const int column = column_of(entry);
    header->moveSection(header->visualIndex(column), place);
    grid->setColumnHidden(column, !entry["visible"].toBool(true));
    if (entry["width"].toInt() > 0) grid->setColumnWidth(column, entry["width"].toInt());
  }
  grid->sized_ = true;
}

}  // namespace meldrux
