#pragma once

// An import that looks a row up before it adds one holds the row it adds it under until its
// transaction ends, so that a second run of the same file at the same time cannot look in between:
// it waits for the first and is then refused with a DbError of kind Conflict, and rolled back.

namespace meldrux {

// The employee's card, held by the current transaction.
void HoldEmployee(int employee);

}  // namespace meldrux
