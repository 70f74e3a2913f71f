#pragma once

#include "events/ui/event_register.h"

namespace meldrux {

// The register of the current employee's events, made on first use.
TIzmForm* CheckIzmForm(QWidget* owner);
// The list in which one kind of event is entered for many employees.
Window* CheckAtrIevadsForm(QWidget* owner);

}  // namespace meldrux
