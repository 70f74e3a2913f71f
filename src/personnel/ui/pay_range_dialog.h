#pragma once

#include "personnel/employee_list.h"

class QWidget;

namespace meldrux {

// Asks for the bounds of a group that has them; nothing when the user cancels.
std::optional<EmployeeListFilter> AskPayRange(QWidget* owner, EmployeeGroup group);

}  // namespace meldrux
