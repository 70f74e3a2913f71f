#pragma once

#include "platform/db/data_set.h"

// Where 0 stands for "none", the database has no foreign key to keep a used row from deletion.

namespace meldrux {

void KeepUsedCompanyAccounts(DataSet& accounts);
void KeepUsedPieceworkItems(DataSet& items);

}  // namespace meldrux
