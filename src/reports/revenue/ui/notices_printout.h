#pragma once

#include "platform/printing/printout.h"
#include "reports/revenue/employee_notices.h"

namespace meldrux {

// The annex of notices on employees, with the state's list of codes.
Printout Report_Zinas(const QString& title, const QString& units, std::vector<NoticeLine> lines);

}  // namespace meldrux
