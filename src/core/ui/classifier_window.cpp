#include "core/ui/classifier_window.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

#include "core/confirmations.h"
#include "platform/host/prompts.h"

namespace meldrux {

ClassifierWindow::ClassifierWindow(QWidget* owner, Classifier classifier)
    : Window(owner, classifier.name, classifier.title),
      rows_({.table = classifier.table}),
      grid_(new DbGrid(classifier.grid, rows_, classifier.columns)),
      classifier_(std::move(classifier)),
      sort_field_(classifier_.order) {
  if (classifier_.sql.isEmpty()) classifier_.sql = "SELECT * FROM " + classifier_.table;
  rows_.SetAutoEdit(classifier_.typing_edits);
  GuardChanges();

  const auto then_start_row = [this](void (DataSet::*operation)()) {
    return [this, operation] {
      (rows_.*operation)();
      StartRowIfEmpty();
    };
  };
  // "Amati_" buttons go with the menu "AmatiPM".
  QString menu = classifier_.buttons;
  if (menu.endsWith(u'_')) menu.chop(1);
  commands_ = new RecordCommands(this, menu + "PM",
                                 {.add = [this] { Add(); },
                                  .save = [this] { Save(); },
                                  // A new row dropped leaves the list as it was, empty too.
                                  .cancel = [this] { rows_.Cancel(); },
                                  .remove = then_start_row(&DataSet::Delete)});
  commands_->Follow(&rows_);
  for (QAction* action : {commands_->add, commands_->edit}) {
    On(action, &QAction::triggered, this, [this] { FocusEditor(); });
  }
  On(grid_, &DbGrid::TitleClicked, this, [this](const QString& field) { SortBy(field); });

  QLayout* buttons = MakeButtons();
  if (classifier_.editor_below) {
    SetContent(this, VBox({buttons, Grow(grid_), editor_, MakeQuickFind()}));
  } else {
    SetContent(this,
               VBox({buttons, Grow(HBox({Grow(grid_), VBox({Grow(editor_), MakeQuickFind()})}))}));
  }
  if (classifier_.remembers_layout) {
    RememberPlacement(Placement::PositionAndSize);
    grid_->RememberLayout();
  }
}

void ClassifierWindow::GuardChanges() {
  RestrictTo(rows_, classifier_.right);
  rows_.Tag = kTagAskToSave;
  rows_.before_delete.Add(ConfirmDelete);
  rows_.before_post.Add([this] {
    if (!classifier_.asks_on_leaving || ConfirmUnorderedPost(rows_)) BeforePost();
  });
  if (classifier_.predicts_key) PredictKeys(rows_);
  if (classifier_.note) AuditChanges(rows_, classifier_.note, classifier_.edit_note);
}

QLayout* ClassifierWindow::MakeButtons() {
  commands_->add->setToolTip(classifier_.hints.add);
  commands_->edit->setToolTip(classifier_.hints.edit);
  commands_->remove->setToolTip(classifier_.hints.remove);
  const auto button = [this](const char* name, QAction* action) {
    return ActionButton(classifier_.buttons + name, action);
  };
  tools_ = HBox({button("JaunsSB", commands_->add), button("LabotSB", commands_->edit),
                 button("SaglabatSB", commands_->save), button("AtceltSB", commands_->cancel),
                 button("DzestSB", commands_->remove), Stretch()});
  return tools_;
}

void ClassifierWindow::AddTool(QWidget* tool) { tools_->insertWidget(tools_->count() - 1, tool); }

QWidget* ClassifierWindow::MakeQuickFind() {
  std::vector<FormLine> lines;
  const auto add = [&](const char* name, const char* label, auto find) {
    auto* box = Named<QLineEdit>(name);
    On(box, &QLineEdit::returnPressed, this, [this, box, find] { (this->*find)(box->text()); });
    lines.push_back({label, box});
  };
  if (!classifier_.find.code.isEmpty()) add("FindKODS", "Kods", &ClassifierWindow::FindByCode);
  if (!classifier_.find.name.isEmpty()) {
    add("FindNOSAUKUMS", "Nosaukums", &ClassifierWindow::FindByName);
  }
  QWidget* group = Group("Ātrā meklēšana", Form(lines));
  if (lines.empty()) group->hide();
  return group;
}

void ClassifierWindow::SetEditor(const LayoutItem& content) {
  SetContent(editor_, content);
  editor_->layout()->setContentsMargins({});
  for (QLineEdit* box : editor_->findChildren<QLineEdit*>()) {
    if (dynamic_cast<DbEdit*>(box)) box->installEventFilter(this);
  }
  commands_->Serve(this);
}

std::optional<int> ClassifierWindow::Pick(int key) {
  const QScopedValueRollback picking(picking_, true);
  PickIsn = key;
  ShowModal();
  return PickIsn == 0 || left_unsaved_row_ ? std::nullopt : std::optional(PickIsn);
}

void ClassifierWindow::PickInto(DataSet& rows, const QString& field) {
  const std::optional<int> key = Pick(rows.Int(field));
  if (!key || *key == rows.Int(field)) return;
  rows.Edit();
  rows.Set(field, *key);
}

void ClassifierWindow::OnShow() {
  if (!classifier_.keeps_order) ResetOrder();
  left_unsaved_row_ = false;
  ReloadSorted(classifier_.keeps_row || picking_ ? PickIsn : 0);
  StartRowIfEmpty();
  FocusEditor();
}

bool ClassifierWindow::CanClose() {
  // Only a row that was changed is worth a question.
  bool changed = true;
  try {
    rows_.Flush();
    changed = rows_.IsModified();
  } catch (const FieldError&) {
  }
  const int saved_rows = rows_.Count() - (rows_.IsInserting() ? 1 : 0);
  const bool was_new = rows_.IsInserting();
  if (changed && !ConfirmSaveChanges(rows_, GetRightsString(classifier_.right))) return false;
  rows_.Cancel();
  left_unsaved_row_ = was_new && rows_.Count() == saved_rows;
  return true;
}

void ClassifierWindow::OnHide() {
  rows_.Cancel();
  PickIsn = rows_.Key();
  rows_.Close();
}

void ClassifierWindow::ReloadSorted(int key) {
  const char* direction = sort_order_ == Qt::AscendingOrder ? "ASC" : "DESC";
  rows_.SetSql(QString("%1 ORDER BY %2 %3").arg(classifier_.sql, sort_field_, direction));
  rows_.Reopen(key);
  grid_->ShowSorting(sort_field_, sort_order_);
}

void ClassifierWindow::ResetOrder() {
  sort_field_ = classifier_.order;
  sort_order_ = Qt::AscendingOrder;
}

void ClassifierWindow::SortBy(const QString& field) {
  grid_->ShowSorting(sort_field_, sort_order_);  // The header has already moved its mark.
  if (!classifier_.sortable) return;
  // What the program works out by itself, the database cannot sort by.
  const int column = rows_.Layout().Find(field);
  if (column < 0 || rows_.Layout()[column].origin.isEmpty()) return;

  rows_.FinishEditing();
  const bool again = field == sort_field_ && sort_order_ == Qt::AscendingOrder;
  sort_order_ = again ? Qt::DescendingOrder : Qt::AscendingOrder;
  sort_field_ = field;
  ReloadSorted(rows_.Key());
}

void ClassifierWindow::Save() {
  PostConfirmed(rows_);
  ReloadSorted(rows_.Key());
}

void ClassifierWindow::FindByCode(const QString& prefix) {
  if (!rows_.Locate(classifier_.find.code, prefix, DataSet::Match::Prefix)) {
    ShowMessage(classifier_.find.code_not_found);
  }
}

void ClassifierWindow::FindByName(const QString& prefix) {
  for (int i = 0; i < rows_.Count(); ++i) {
    if (!rows_.RowAt(i).Text(classifier_.find.name).startsWith(prefix)) continue;
    rows_.MoveTo(i);
    return;
  }
}

void ClassifierWindow::StartRowIfEmpty() {
  if (rows_.IsEmpty() && rows_.Permits(DataSet::Change::Insert)) Add();
}

void ClassifierWindow::FocusEditor() {
  if (editor_->isAncestorOf(focusWidget()) && !rows_.IsInserting()) return;
  for (QWidget* next = grid_->nextInFocusChain(); next != grid_; next = next->nextInFocusChain()) {
    if (editor_->isAncestorOf(next) && next->focusPolicy() & Qt::TabFocus && next->isEnabled()) {
      return next->setFocus(Qt::TabFocusReason);
    }
  }
}

// Up and Down in an edit box move through the list.
bool ClassifierWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* press = static_cast<QKeyEvent*>(event);
    const bool is_arrow = press->key() == Qt::Key_Up || press->key() == Qt::Key_Down;
    if (is_arrow && !(press->modifiers() & Qt::AltModifier)) {
      (press->key() == Qt::Key_Up ? commands_->prior : commands_->next)->trigger();
      return true;
    }
  }
  return Window::eventFilter(watched, event);
}

}  // namespace meldrux
