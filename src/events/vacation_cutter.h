#pragma once

#include <optional>

#include "core/period.h"

// Takes a period out of an employee's vacations: each one that it touches is shortened, split in
// two or deleted. The time sheets are the caller's to change, and nothing is committed here.

namespace meldrux {

// Annual vacations only.
void CutVacationsByRecall(int employee, const Period& recall);

// Vacations of every kind that share a working day with the sheet. A compensation has no days.
void CutVacationsBySickLeave(int employee, const Period& sheet);

// The periods of one employee's vacations, read once for an import that enters many of his sick
// leaves while he is held, so that nobody else adds a vacation of his meanwhile: a sheet that
// touches none of them cuts none, and his vacations need not be read again for it. A cut only
// shortens, splits or deletes a vacation within its period, so the periods stay a bound of them;
// one that he is given meanwhile is added.
class VacationPeriods {
 public:
  // Whether a vacation of his may touch the sheet.
  bool MayTouch(int employee, const Period& sheet);
  void Add(const Period& vacation);

 private:
  std::optional<std::vector<Period>> periods_;  // Read at the first sheet.
};

}  // namespace meldrux
