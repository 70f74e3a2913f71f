#pragma once

#include <QDate>
#include <QStringList>

#include "core/calculation_state.h"
#include "platform/formats/text.h"
#include "platform/host/error.h"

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
// transaction; with nobody employed, the status it has.
CalculationStatus CountedCalculationStatus();

// After one employee's calculation was undone, one came to wait, or one's status was chosen by
// hand, with the month held: the calculation's status as its employees now stand. Does not commit.
void SetEditedMonthStatus();

// Sets one employee back to be calculated: his lines of the current calculation go, his figures
// and card return to where the last closing left them, and the calculation's status is counted
// anew, with the month held (see HoldMonthForEdit). Does not commit.
void CancelEmployeeCalculation(int iskadri);

// An employee whom another user's run has claimed, and keeps for longer than an entry waits.
class EmployeeBeingCalculated : public Error {
 public:
  EmployeeBeingCalculated();
};

// Within the present transaction, after the month is held (see HoldMonthForEntry) and before
// anything of the employee is written: holds his row until the transaction ends and gives his
// status as it is now. Another user's run claims an employee by a write that it commits only with
// the next hundred, which a plain read does not see; this waits until the run lets him go.
// Throws EmployeeBeingCalculated when it keeps him longer.
CalculationStatus HoldEmployeeForEntry(int iskadri);

// Whether the employee's pay of the open month is closed ("Noslēgt" closed the calculation for
// those calculated): nothing entered now is paid in it, and it is not calculated again.
inline bool PayClosed(CalculationStatus employee) { return employee == CalculationStatus::Closed; }
// Told when a change that touches his pay is saved all the same: his closed pay stays as it is.
QString ClosedPayStays(const QString& employee_name, QDate month);
// The same told once of many, where one save touches them all (an import): the first twenty named,
// and how many more.
QString ClosedPayStays(const ToldRecords& employees, QDate month);
// Asked before a payment or a deduction for him is saved: into the next month, or not at all.
QString ClosedPaySaveForNextMonth(const QString& employee_name, QDate month);

// After a change that a user has saved and that his pay depends on: sets him back to be
// calculated when he is calculated, and says whether it did. Holds the month and his row first
// (see HoldEmployeeForEntry), which an entry should have done before it wrote anything. Does not
// commit; an Error for the user while another user closes the month or calculates him.
bool SetBackToBeCalculated(int iskadri);
// After a card is saved that is to be calculated (one hired, or taken back, in the open month):
// a calculation that counted everyone now counts only some, so that closing it cannot close the
// month without him. Says whether it did. Holds the month first, as above. Does not commit; an
// Error for the user while another user closes the month.
bool AwaitNewlyEmployed(int iskadri);
// Reads the parameters and the employees anew, where a window has them open.
void RereadCalculationRows();

}  // namespace meldrux
