#pragma once

// Imports that look a row up before they add one hold the row they add it under until they end,
// so that a second import of the same file at the same time cannot look it up in between: it waits
// for the first and is then refused with a DbError of kind Conflict, and rolled back.

namespace meldrux {

// The employee's card, held by the current transaction.
void HoldEmployee(int employee);

}  // namespace meldrux
