#pragma once

#include <QPointer>
#include <QTableView>

#include "platform/db/data_set.h"

namespace meldrux {

struct GridColumn {
  QString field;
  QString title;        // The field's name when empty. Also names the field in messages.
  int width = 0;        // In characters; by the field's type and the title when 0.
  QString mask;         // For numbers; the field's own when empty.
  Qt::Alignment align;  // Numbers stand right and the rest left, when empty.
  bool visible = true;
  bool editable = false;  // In place, while the data set accepts input.
  // Shown in place of the field, which then need not exist.
  std::function<QString(const Record&)> text;
};

// How a cell of the grid stands out: its colours and weight.
struct GridCellStyle {
  QColor background;
  QColor foreground;
  bool bold = false;
};

// A data set's rows. The grid's current row is the data set's, whichever of them moves.
class DbGrid : public QTableView {
  Q_OBJECT

 public:
  DbGrid(const QString& name, DataSet& rows, std::vector<GridColumn> columns);
  ~DbGrid() override;

  void SetColumns(std::vector<GridColumn> columns);
  const std::vector<GridColumn>& GridColumns() const { return columns_; }
  // The model's column of a field, or -1.
  int ColumnOf(const QString& field) const;
  void SetColumnVisible(const QString& field, bool visible);
  void SetTitle(const QString& field, const QString& title);
  void SetCellStyle(std::function<GridCellStyle(const Record& row, const QString& field)> style);
  void ShowSorting(const QString& field, Qt::SortOrder order);

  // Restores the columns as the user last had them, and saves them when the grid is hidden.
  void RememberLayout();

  QSize sizeHint() const override;

 signals:
  void TitleClicked(const QString& field);
  // The cell's row is by then the current one.
  void CellClicked(const QString& field);
  // By Enter or a double click. Enter goes to the window while nothing is connected.
  void RowActivated();

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  class Model;
  friend void LoadGridSetup(DbGrid* grid);

  void FollowDataSet();
  void SizeColumns();
  void StoreEditor();

  QPointer<DataSet> rows_;
  std::vector<GridColumn> columns_;
  std::function<GridCellStyle(const Record&, const QString&)> style_;
  Model* model_;
  QPersistentModelIndex edited_;
  int current_column_ = 0;
  bool following_ = false;
  bool sized_ = false;
  bool remembers_layout_ = false;
  bool storing_ = false;
  bool refused_ = false;
};

// Order, widths and visibility of the columns, in the user's settings under the grid's name. A
// layout stored for other columns than the grid now has is ignored.
void SaveGridSetup(const DbGrid* grid);
void LoadGridSetup(DbGrid* grid);

}  // namespace meldrux
