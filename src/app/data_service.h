#pragma once

// Upkeep of the database. Each command is all or nothing, and commits.

namespace meldrux {

void CleanDatabase();
void DoctorDatabase();
// Trims names, and lowers all but the first letter of first names.
void CheckEmployeeNames();
// Makes the total of each tax relief the sum of its parts, in whole cents.
void CheckReliefs();
void FillTaxBookletDates();
void FillEmployerContributions();
// In closed months the paid days become the days worked.
void FillPaidDays();

// Connects anew. Throws when it cannot.
void ReconnectDatabase();
// Shows what was changed behind the listed employees' back, unless one is being edited.
void RereadListedEmployees();

}  // namespace meldrux
