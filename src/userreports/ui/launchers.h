#pragma once

#include <QWidget>

// The user's own reports. The main menu is the one way in.

namespace meldrux {

// Opens the report database and shows the list of reports modally; says why when it cannot.
void OpenFreeReports(QWidget* owner);

}  // namespace meldrux
