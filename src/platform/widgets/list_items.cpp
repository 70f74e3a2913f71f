#include "platform/widgets/list_items.h"

namespace meldrux {

void ToggleListChecks(QTreeWidget* list) {
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list->topLevelItem(i);
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
}

void DeleteSelectedListItem(QTreeWidget* list) {
  QTreeWidgetItem* selected = list->selectedItems().value(0);
  if (!selected) return;
  const int place = list->indexOfTopLevelItem(selected);
  delete selected;
  if (QTreeWidgetItem* next = list->topLevelItem(std::min(place, list->topLevelItemCount() - 1))) {
    list->setCurrentItem(next);
    list->scrollToItem(next);
  }
}

namespace {

void MoveSelected(QTreeWidget* list, int step) {
  QTreeWidgetItem* selected = list->selectedItems().value(0);
  if (!selected) return;
  const int place = list->indexOfTopLevelItem(selected);
  const int target = place + step;
  if (target < 0 || target >= list->topLevelItemCount()) return;
  list->insertTopLevelItem(target, list->takeTopLevelItem(place));
  list->setCurrentItem(selected);
  selected->setSelected(true);
  list->scrollToItem(selected);
}

}  // namespace

void MoveListItemUp(QTreeWidget* list) { MoveSelected(list, -1); }

void MoveListItemDown(QTreeWidget* list) { MoveSelected(list, +1); }

}  // namespace meldrux
