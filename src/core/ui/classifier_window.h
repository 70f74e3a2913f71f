#pragma once

#include "core/audit.h"
#include "core/rights.h"
#include "core/ui/record_commands.h"
#include "platform/widgets/db_controls.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/window.h"

namespace meldrux {

// What makes one classifier's window differ from the others.
struct Classifier {
  QString name;  // Of the window: "AmatsForm".
  QString title;
  QString grid;     // The grid's name.
  QString buttons;  // What the five buttons' names start with, "Amati_", and the menu's: "AmatiPM".
  QString table;
  QString sql;  // Without ORDER BY; all of the table when empty.
  QString order;
  Right right;
  std::vector<GridColumn> columns;
  AuditNote note;
  AuditNote edit_note;  // For "Labo", where it differs.

  struct Hints {
    QString add, edit, remove;
  } hints;

  // The quick find has a box for each field named here.
  struct Find {
    QString name;
    QString code;
    QString code_not_found;
  } find;

  bool typing_edits = false;      // Else only "Labot" and "Jauns" start an edit.
  bool asks_on_leaving = false;   // Else moving off a changed row saves it without a word.
  bool keeps_order = true;        // A title's sorting lasts to the next showing.
  bool keeps_row = true;          // It shows again on the row it was closed on.
  bool remembers_layout = false;  // Its place, its size and the grid's columns.
  bool editor_below = false;      // Else beside the grid.
  bool sortable = true;           // By a click on a column's title.
  bool predicts_key = true;       // A new row shows the key it is likely to get.
};

// A small table in a grid, with the current row's fields beside it: sorting, quick find, the five
// commands under the user's rights, audit rows, and picking a row for another window.
class ClassifierWindow : public Window {
 public:
  // Shows the window on the row with that key. However it is closed, the row then current is
  // chosen; nothing is when there is none, or it was never saved.
  std::optional<int> Pick(int key);
  // The same for a field of another data set's row, which is edited if the choice differs.
  void PickInto(DataSet& rows, const QString& field);

  // The row to show on, and after closing the row that was current.
  int PickIsn = 0;

 protected:
  ClassifierWindow(QWidget* owner, Classifier classifier);

  // The controls of the current row. The first one gets the focus for an edit.
  void SetEditor(const LayoutItem& content);
  DbEdit* Edit(const QString& field) { return new DbEdit(rows_, field); }
  // Further buttons, after the five.
  void AddTool(QWidget* tool);

  // Another list in place of the declared one, from the next reading on.
  void SetListSql(const QString& sql) { classifier_.sql = sql; }
  void ReloadSorted(int key);
  // Back to the declared order, from the next reading on.
  void ResetOrder();

  // Before the audit row, for every post that is to go through: throw to refuse it.
  virtual void BeforePost() {}
  virtual void Add() { rows_.Append(); }
  virtual void Save();

  void OnShow() override;
  bool CanClose() override;
  void OnHide() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  DataSet rows_;
  DbGrid* grid_;
  RecordCommands* commands_;

 private:
  void GuardChanges();
  QLayout* MakeButtons();
  QWidget* MakeQuickFind();
  void SortBy(const QString& field);
  void FindByCode(const QString& prefix);
  void FindByName(const QString& prefix);
  void StartRowIfEmpty();
  void FocusEditor();

  Classifier classifier_;
  QBoxLayout* tools_ = nullptr;
  QWidget* editor_ = new QWidget;
  QString sort_field_;
  Qt::SortOrder sort_order_ = Qt::AscendingOrder;
  bool picking_ = false;
  bool left_unsaved_row_ = false;
};

}  // namespace meldrux
