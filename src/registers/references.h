#pragma once

#include "platform/db/data_set.h"

// Where 0 stands for "none", the database has no foreign key to keep a used row from deletion.

namespace meldrux {

void KeepUsedCompanyAccounts(DataSet& accounts);
void KeepUsedPieceworkItems(DataSet& items);
// Employees and closed months keep theirs by a foreign key; the lines booked to a unit, postings to
// it and payments from its turnover name it by a number.
void KeepUsedUnits(DataSet& units);
// Pay lines keep theirs by a foreign key; payments and deductions name theirs by a number.
void KeepUsedPayCodes(DataSet& codes);

}  // namespace meldrux
