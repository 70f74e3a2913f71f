#pragma once

#include "core/calculation_state.h"

namespace meldrux {

// After the open month has moved: brings every employee's calculation status, figures and opening
// vacation balance to what they are in that month. Does not commit.
void RefreshEmployeeMonthStatus();

// Gives the current calculation a status, in the parameters and in its `A_APR` row. Does not
// commit.
void SetCalculationStatus(CalculationStatus status);
// Gives the open `A_APR` row of the open month the number, name and status in `N_PRM`. Does not
// commit.
void CopyCalculationToItsRow();

// The status of a salary or interim calculation as its employees stand, read within the present
// transaction.
CalculationStatus CountedCalculationStatus();

// Sets one employee back to be calculated: his lines of the current calculation go, his figures
// and card return to where the last closing left them, and the calculation's status is counted
// anew, with the month held (see HoldMonthForEdit). Does not commit.
void CancelEmployeeCalculation(int iskadri);

// After a change that a user has saved and that his pay depends on: sets him back to be
// calculated when he is calculated, and says whether it did. Does not commit; an Error for the
// user while another user closes the month.
bool SetBackToBeCalculated(int iskadri);
// After a card is saved that is to be calculated (one hired, or taken back, in the open month):
// a calculation that counted everyone now counts only some, so that closing it cannot close the
// month without him. Says whether it did. Does not commit; an Error for the user while another user
// closes the month.
bool AwaitNewlyEmployed(int iskadri);
// Reads the parameters and the employees anew, where a window has them open.
void RereadCalculationRows();

}  // namespace meldrux
