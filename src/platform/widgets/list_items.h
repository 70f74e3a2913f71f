#pragma once

#include <QTreeWidget>

namespace meldrux {

// Inverts the check mark of every item.
void ToggleListChecks(QTreeWidget* list);

// Deletes the selected item and selects the one that takes its place.
void DeleteSelectedListItem(QTreeWidget* list);

// Move the selected item one place, with all it carries, and keep it selected. At the end of the
// list they do nothing.
void MoveListItemUp(QTreeWidget* list);
void MoveListItemDown(QTreeWidget* list);

}  // namespace meldrux
