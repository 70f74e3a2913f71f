#pragma once

#include "platform/widgets/window.h"

// What other areas may open of the calculation's windows.

namespace meldrux {

// The calculation of the month: made, cancelled and closed.
Window* CheckAprekinsForm(QWidget* owner);
// The current employee's calculation, beside the employee list.
Window* CheckAprForm(QWidget* owner);
// The current employee's closed months, beside the employee list.
Window* CheckArhForm(QWidget* owner);
// The rates of every month.
Window* CheckArhMenForm(QWidget* owner);

}  // namespace meldrux
