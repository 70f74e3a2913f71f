#pragma once

#include "platform/widgets/window.h"

namespace meldrux {

// The employer's notice on wage tax, printed and as the declaration system's text file. Made on
// first use; show it with ShowModal.
Window* CheckFirmasIenNodForm(QWidget* owner);

}  // namespace meldrux
