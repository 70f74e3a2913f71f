#pragma once

#include "platform/db/record.h"
#include "platform/widgets/layout.h"

namespace meldrux {

// The buttons of the system settings' page "Datu serviss". `parameters` must outlive them.
QLayout* DataServicePage(const Record& parameters);

}  // namespace meldrux
