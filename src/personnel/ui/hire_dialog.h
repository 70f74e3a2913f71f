#pragma once

class QWidget;

// Both leave the new employee on the card, unsaved. His order and his contract are written when he
// is first saved.

namespace meldrux {

void HireEmployee(QWidget* owner);
// Starts from the current employee's data.
void CopyEmployee(QWidget* owner);

}  // namespace meldrux
