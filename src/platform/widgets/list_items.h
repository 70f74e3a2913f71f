#pragma once

#include <QTreeWidget>

namespace meldrux {

// Inverts the check mark of every item.
void ToggleListChecks(QTreeWidget* list);

// Deletes the selected item and selects the one that takes its place.
void DeleteSelectedListItem(QTreeWidget* list);

}  // namespace meldrux
