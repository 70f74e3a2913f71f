#pragma once

#include "platform/widgets/window.h"

namespace meldrux {

// The current employee's salary from a day to come. It is saved with the rest of his card.
Window* CheckNewVuduForm(QWidget* owner);

}  // namespace meldrux
