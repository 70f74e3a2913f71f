#pragma once

namespace meldrux {

// Moves an overtime accounting period that lies before or after the open month one period length
// towards it: for one employee, or with 0 for all. Does not commit.
void NewVirsstPer(int iskadri = 0);

}  // namespace meldrux
