#pragma once

#include "core/calculation_state.h"
#include "platform/db/data_set.h"

// What happens to an employee's row whichever window changes it.

namespace meldrux {

// The first thing that keeps an employee from being saved; a post throws it.
std::optional<FieldError> EmployeeRecordFault(const Record& employee);
// The same for the surname and the first name alone.
std::optional<FieldError> EmployeeNameFault(const Record& employee);

// The last day of an overtime accounting period that starts on `from`; no date when the employee's
// schedule has no such periods.
QDate OvertimePeriodEnd(const Record& employee, QDate from);

// Gives the employee query its defaults, its checks and its audit rows, and holds the month for
// each of its saves (see HoldEmployeeOnScreen).
void InstallEmployeeHooks(DataSet& employees);

// The open month as this program had it when the current row of `employees` was read, became the
// current one, or was begun; while it is being saved, the month held.
QDate EmployeeMonthRead(const DataSet& employees);

// Within the present transaction, before anything of the current employee of `employees` is
// written: holds the month that his row was read or begun in (see HoldMonthForEntry) and, for one
// already saved, his row (see HoldEmployeeForEntry), and gives his status as it is now; for a new
// one, that of the row. When another user has closed that month since, nothing may be written:
// the program then reads the month now open, so that what is typed may be saved into it, and the
// refusal is thrown.
CalculationStatus HoldEmployeeOnScreen(DataSet& employees);

// Once what held the employee's save is committed: tells the user what the save left as it was,
// his closed pay. A save that is a unit of work of its own tells it itself.
void TellWhatTheSaveLeft(DataSet& employees);

}  // namespace meldrux
