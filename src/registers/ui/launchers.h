#pragma once

#include "core/ui/classifier_window.h"

// The registers' windows, each made on first use. ShowModal() one to keep its list, or let the
// user choose from it: CheckAmatsForm(this)->PickInto(employees, "ISAMATS").

namespace meldrux {

ClassifierWindow* CheckAmatsForm(QWidget* owner);

}  // namespace meldrux
