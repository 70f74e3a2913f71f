#pragma once

#include "support/scripted_user.h"

namespace meldrux {

// Runs, from the report list, reports of plain SQL that would delete, change, add or move a
// generator, or call what does: each is refused with a message and opens no result window, and
// once the next audit row is committed every row and every generator stands as it did. A report
// that only reads still runs afterwards. The payroll holds an employee with a salary.
void ExpectReportsThatWriteChangeNothing(ScriptedUser& user);

}  // namespace meldrux
