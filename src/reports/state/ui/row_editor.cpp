#include "reports/state/ui/row_editor.h"

#include "core/confirmations.h"
#include "core/ui/record_commands.h"
#include "platform/widgets/bound_control.h"

namespace meldrux {

TEditDataSetForm::TEditDataSetForm(QWidget* owner)
    : Window(owner, "EditDataSetForm", "Labot"), grid_(new DbGrid("DBGrid1", DataSetToEdit, {})) {
  DataSetToEdit.SetAutoEdit(true);
  DataSetToEdit.before_delete.Add(ConfirmDelete);
  QPushButton* close_button = Button(
      {.name = "BitBtn1", .text = "Aizvērt", .icon = "dialog-close", .run = [this] { close(); }});
  SetContent(this, VBox({HBox({MakeNavigator(), Stretch(), close_button}), Grow(grid_)}));
  resize(CharactersWide(this, 110), sizeHint().height());
  RememberPlacement(Placement::PositionAndSize);
}

QWidget* TEditDataSetForm::MakeNavigator() {
  auto* commands = new RecordCommands(this, "RowsPopupMenu", {});
  commands->Follow(&DataSetToEdit);
  QAction* refresh = Action(this, {.text = "Atjaunot", .icon = "view-refresh", .run = [this] {
                                     DataSetToEdit.FinishEditing();
                                     DataSetToEdit.Load(as_given_);
                                   }});
  std::vector<LayoutItem> buttons;
  for (QAction* action :
       {commands->first, commands->prior, commands->next, commands->last, commands->add,
        commands->remove, commands->edit, commands->save, commands->cancel, refresh}) {
    QToolButton* button = ActionButton({}, action);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    buttons.emplace_back(button);
  }
  return Renamed("DBNavigator1", Panel(HBox(buttons)));
}

Rows TEditDataSetForm::Edit(const Rows& rows) {
  if (rows.empty()) return rows;
  as_given_ = rows;
  DataSetToEdit.Load(rows);
  std::vector<GridColumn> columns;
  for (const Column& column : DataSetToEdit.Layout()) {
    columns.push_back({.field = column.name, .editable = true});
  }
  grid_->SetColumns(std::move(columns));
  ShowModal();
  return DataSetToEdit.AllRows();
}

bool TEditDataSetForm::CanClose() {
  DataSetToEdit.FinishEditing();
  return true;
}

}  // namespace meldrux
