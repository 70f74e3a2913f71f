#pragma once

#include "platform/widgets/window.h"

// The dialogs of the reports to the State Revenue Service. Each is made on first use; show it
// with ShowModal.

namespace meldrux {

// The income tax withheld, by the territories where the employees live.
Window* CheckIenNodTerKodsForm(QWidget* owner);
// What non-residents earned in a month, on paper or as the declaration file.
Window* CheckForeignReport(QWidget* owner);
// The notices on employees who start or leave work; the list stays while the program runs.
Window* CheckZinasForm(QWidget* owner);
// The benefit of the company's cars in a quarter.
Window* CheckDienAutoVeid(QWidget* owner);

}  // namespace meldrux
