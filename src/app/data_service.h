#pragma once

// Upkeep of the database. Each command is all or nothing, and commits.

namespace meldrux {

void CleanDatabase();
void DoctorDatabase();
// Trims names, and lowers all but the first letter of first names.
void CheckEmployeeNames();
// These two rewrite the open month's figures too, and are refused as HoldMonthStartedFor refuses,
// `started_for` being the open month as the settings were read with it.
// Makes the total of each tax relief the sum of its parts, in whole cents.
void CheckReliefs(QDate started_for);
void FillTaxBookletDates();
void FillEmployerContributions(QDate started_for);
// In closed months the paid days become the days worked.
void FillPaidDays();

// Connects anew. Throws when it cannot.
void ReconnectDatabase();
// Shows what was changed behind the listed employees' back, unless one is being edited.
void RereadListedEmployees();

}  // namespace meldrux
