#pragma once

#include "platform/widgets/window.h"

// What other areas may open of the imports' windows.

namespace meldrux {

// The data imports.
Window* CheckImportForm(QWidget* owner);

}  // namespace meldrux
