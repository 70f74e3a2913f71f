#pragma once

#include "platform/widgets/window.h"

// The statistics bureau's surveys. Each dialog is made on first use; show it with ShowModal.

namespace meldrux {

// The quarterly labour survey, on paper or as the bureau's file.
Window* CheckParskParDarbuForm(QWidget* owner);
// The annual pay-structure survey, on A4, on A3 or as the bureau's file.
Window* CheckParskDarbs5Form(QWidget* owner);

}  // namespace meldrux
