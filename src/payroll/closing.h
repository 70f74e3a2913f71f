#pragma once

// Closing the current calculation or the month. Each asks twice, does all or nothing, shows its own
// failure and leaves the data module's rows up to date; true when it closed. A month that another
// user is calculating or closing, or has closed since it was read, is refused untouched. Rights,
// the audit row and the test for other users are the caller's.

namespace meldrux {

// Closes the month and prepares the next; or only the salary calculation, when that was made for
// some of the employees.
bool NoslVudu();
bool NoslAvanss();
bool NoslStrpizm();

}  // namespace meldrux
