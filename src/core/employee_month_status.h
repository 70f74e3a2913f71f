#pragma once

namespace meldrux {

// After the open month has moved: brings every employee's calculation status, figures and opening
// vacation balance to what they are in that month. Does not commit.
void RefreshEmployeeMonthStatus();

}  // namespace meldrux
