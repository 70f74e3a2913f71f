#pragma once

// Classifiers and employees from spreadsheets, each keeping the key that the sheet's first column
// gives it, so that the imports of closed months can refer to them.

namespace meldrux {

// Structural units: code, name.
void ImportUnits();
// Positions: code, name.
void ImportPositions();
// Specialities: name.
void ImportSpecialities();
// Nationalities: name.
void ImportNationalities();
// The employee register, 32 columns.
void ImportEmployees();
// Pay codes: code, sign (1 a payment), name. A code that is there already is left alone.
void ImportPayCodes();

}  // namespace meldrux
