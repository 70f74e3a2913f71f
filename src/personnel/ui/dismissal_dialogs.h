#pragma once

class QWidget;

namespace meldrux {

// Lets the user dismiss the current employee, withdraw his dismissal, or delete his card.
void DeleteOrDismiss(QWidget* owner);

}  // namespace meldrux
