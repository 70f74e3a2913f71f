#pragma once

#include "platform/widgets/window.h"

// The windows of the postings to the company's books. Each is made on first use; show it with
// ShowModal.

namespace meldrux {

// The posting rules: accounts per structural unit and pay code.
Window* CheckKontesanaForm(QWidget* owner);
// The export of a month's postings to an accounting program.
Window* CheckExportForm(QWidget* owner);

}  // namespace meldrux
