#pragma once

#include "reports/state/contribution_lines.h"

namespace meldrux {

// The month's declaration `DokDDZv4` for the State Revenue Service's electronic system.
QByteArray ContributionFile(QDate month, const std::vector<ContributionLine>& lines);

// Without its extension: "zs", the month's number and the end of the company's number.
QString ContributionFileName(QDate month);

// The day of that month on which the company pays its employees, as the declaration writes it.
// Throws an Error that says where to set it when the company has none.
QString PayDayOfMonth(QDate month);

}  // namespace meldrux
