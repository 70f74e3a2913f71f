#pragma once

#include "platform/printing/printout.h"
#include "reports/state/contribution_lines.h"

namespace meldrux {

// The official form of the monthly contributions report, for one group of employees.
Printout Report_SocNod(const ContributionRequest& request, std::vector<ContributionLine> lines);

}  // namespace meldrux
