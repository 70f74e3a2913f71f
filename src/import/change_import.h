#pragma once

namespace meldrux {

// Vacations, sick-leave sheets, business trips and justified absences: one row an employee, by his
// time-sheet number, with a pair of date columns for each kind. Each filled pair becomes one event
// in the month in which it starts. One that starts in the open month is saved as its form saves
// it, days marked in the time sheets and all; one of another month is stored as it stands.
void ImportChanges();

}  // namespace meldrux
