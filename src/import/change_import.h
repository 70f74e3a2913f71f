#pragma once

namespace meldrux {

// Vacations, sick-leave sheets, business trips and justified absences: one row an employee, by his
// time-sheet number, with a pair of date columns for each kind. Each filled pair becomes one event
// in the month in which it starts; time sheets are not rebuilt.
void ImportChanges();

}  // namespace meldrux
