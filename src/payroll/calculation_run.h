#pragma once

#include <QString>

#include "core/month_hold.h"

// Calculating and cancelling the current calculation. Each of these commits its work, shows its
// own failures and leaves `PrmTable` and `KadriQuery` up to date. They give true when the user
// agreed and nothing failed. Rights and the audit row are the caller's.

namespace meldrux {

// As an employee's key: all that the condition selects, after a question.
inline constexpr int kAllEmployees = 0;
// As an employee's key: the current row of `KadriQuery`.
inline constexpr int kCurrentEmployee = 0;

// Each works on the calculation `shown`, as the window or the sheet showed it when its button was
// pressed: one that another user has closed or changed since, or whose month he is closing, is
// refused untouched, and the run stops where it finds its calculation gone.

// Runs the calculation shown, of whichever kind it is. `filter` is empty, or "AND" and a condition
// on `N_KADRI`. An employee who fails is left as he was and the run goes on; one whom another
// user's run is calculating is told apart, and left to that run.
bool AprVudu(int iskadri = kAllEmployees, const QString& filter = {},
             const ShownCalculation& shown = ShownCalculation::AsShown());
bool AprAvanss(int iskadri = kAllEmployees, const QString& filter = {},
               const ShownCalculation& shown = ShownCalculation::AsShown());

// Cancels the calculation for everybody, after a question; not while another user calculates it.
bool AtcVudu(const ShownCalculation& shown = ShownCalculation::AsShown());
// Cancels it for one employee, without a question.
bool AtcDarbVudu(int iskadri = kCurrentEmployee,
                 const ShownCalculation& shown = ShownCalculation::AsShown());

// Cancels and calculates one employee anew, under one hold. The month's status is then what a run
// of the kind leaves: counted from the employees for a salary or interim calculation, so that a
// complete one stays complete and one that another user cancelled stays cancelled; for an advance
// the status it has. False when either step failed, and was told.
bool RecalculateEmployee(int iskadri, const ShownCalculation& shown = ShownCalculation::AsShown());

// Gives the open month's open `A_APR` row the number, name and status in `N_PRM`, and commits.
void UpdateAprRecord();

}  // namespace meldrux
