#pragma once

#include <QString>

// Calculating and cancelling the current calculation. Each of these commits its work, shows its
// own failures and leaves `PrmTable` and `KadriQuery` up to date. They give true when the user
// agreed and nothing failed. Rights and the audit row are the caller's.

namespace meldrux {

// As an employee's key: all that the condition selects, after a question.
inline constexpr int kAllEmployees = 0;
// As an employee's key: the current row of `KadriQuery`.
inline constexpr int kCurrentEmployee = 0;

// Runs the current calculation, of whichever kind it is. `filter` is empty, or "AND" and a
// condition on `N_KADRI`. An employee who fails is left as he was and the run goes on. A month that
// another user is closing is refused untouched, and a run whose month is closed or moved under it
// stops there.
bool AprVudu(int iskadri = kAllEmployees, const QString& filter = {});
bool AprAvanss(int iskadri = kAllEmployees, const QString& filter = {});

// Cancels the current calculation for everybody, after a question.
bool AtcVudu();
// Cancels it for one employee, without a question.
bool AtcDarbVudu(int iskadri = kCurrentEmployee);

// Cancels and calculates one employee anew; a complete calculation stays complete, if he was
// calculated. False when either step failed, and was told.
bool RecalculateEmployee(int iskadri);

// Gives the open month's open `A_APR` row the number, name and status in `N_PRM`, and commits.
void UpdateAprRecord();

}  // namespace meldrux
