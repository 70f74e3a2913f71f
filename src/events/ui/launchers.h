#pragma once

#include "events/ui/event_register.h"

namespace meldrux {

// The register of the current employee's events, made on first use.
TIzmForm* CheckIzmForm(QWidget* owner);

}  // namespace meldrux
