#pragma once

#include "core/period.h"
#include "core/selection.h"
#include "platform/db/record.h"

namespace meldrux {

// The documents dated in the period, with their employees' names and codes, by name and date, the
// documents of one person together. With an `employee` only his, if the selection lets him through.
Rows DocumentsSummary(const Period& period, const Selection& selection,
                      std::optional<int> employee = {});
// Whose a document is: one person is one personal code, whatever rows he has; without a code, the
// employee's row.
QString DocumentOwner(const Row& document);

}  // namespace meldrux
