#pragma once

#include "platform/widgets/window.h"

// The dialogs of the reports to the state. Each is made on first use; show it with ShowModal.

namespace meldrux {

// The monthly report on social contributions, on paper or as the declaration file.
Window* CheckArhSocNodForm(QWidget* owner);

}  // namespace meldrux
