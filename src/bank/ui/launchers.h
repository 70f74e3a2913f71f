#pragma once

#include "platform/widgets/window.h"

// The dialogs of the bank payments. Each is made on first use; show it with ShowModal.

namespace meldrux {

// The list of transfers to the employees' bank accounts, on paper or as a bank's payment file.
Window* CheckArhBankSarForm(QWidget* owner);

}  // namespace meldrux
