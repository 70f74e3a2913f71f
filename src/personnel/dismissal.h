#pragma once

#include "personnel/document_rules.h"

// The end of an employment. All of these work on the current row of `employees`, and do all of
// their work or, when they throw, none of it.

namespace meldrux {

// Saves the employee with his last day, writes the document if it has a number, and brings his
// time sheets in step.
void DismissEmployee(DataSet& employees, QDate last_day, const DocumentChoice& document);
void WithdrawDismissal(DataSet& employees);

// Refused while anything refers to the employee.
void DeleteEmployee(DataSet& employees);

}  // namespace meldrux
