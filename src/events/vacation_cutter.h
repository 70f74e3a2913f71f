#pragma once

#include "core/period.h"

// Takes a period out of an employee's vacations: each one that it touches is shortened, split in
// two or deleted. The time sheets are the caller's to change, and nothing is committed here.

namespace meldrux {

// Annual vacations only.
void CutVacationsByRecall(int employee, const Period& recall);

// Vacations of every kind that share a working day with the sheet. A compensation has no days.
void CutVacationsBySickLeave(int employee, const Period& sheet);

}  // namespace meldrux
