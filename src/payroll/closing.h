#pragma once

#include "core/month_hold.h"

// Closing the current calculation or the month. Each asks twice, does all or nothing, shows its own
// failure and leaves the data module's rows up to date; true when it closed. A month that another
// user is calculating or closing, or has closed, changed or replaced since it was shown, is refused
// untouched, and so is a month that is not a salary calculation made for every working employee.
// Rights, the audit row and the test for other users are the caller's.

namespace meldrux {

// Closes the month and prepares the next; or only the salary calculation, when that was made for
// some of the employees.
bool NoslVudu(const ShownCalculation& shown = ShownCalculation::AsShown());
bool NoslAvanss(const ShownCalculation& shown = ShownCalculation::AsShown());
bool NoslStrpizm(const ShownCalculation& shown = ShownCalculation::AsShown());
// The closing of the calculation shown, by its kind.
bool CloseShownCalculation(const ShownCalculation& shown);

}  // namespace meldrux
