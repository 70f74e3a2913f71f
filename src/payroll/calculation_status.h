#pragma once

#include <QList>
#include <optional>

#include "core/calculation_state.h"
#include "core/month_hold.h"

// What the calculation window shows of the current calculation, and what it lets the user do.

namespace meldrux {

struct EmployeeCounts {
  int working = 0;
  int not_working = 0;
  int calculated = 0;
  int not_calculated = 0;
};

EmployeeCounts GetAprStatus();

struct SettledStatus {
  EmployeeCounts counts;
  CalculationStatus status = CalculationStatus::NotCalculated;
  // As the counts give it: an interim calculation that they find complete is stored as made in
  // part, for more interim payments may come this month, but is not to be calculated again.
  CalculationStatus counted = CalculationStatus::NotCalculated;
};

// Counts the employees and brings `N_PRM.APR_STATUS` into line with them: complete when nobody is
// left to calculate, not calculated when nobody is. A calculation that has lines but no status, as
// a run that was broken off leaves it, counts as made in part, so that it is cancelled or closed as
// what it is; an interim calculation is never complete. The count and the write are made with the
// parameters row held; while another user holds it, or is calculating the month, nothing is written
// and the status is the one stored. Commits what was pending before, and reads the parameters anew.
SettledStatus SettleCalculationStatus();

// Posts the parameters row, in which the user may have chosen the calculation's number, kind or
// name, over the calculation `stored` as the window last read it, with the month held (see
// HoldCalculationForChoice). Otherwise an Error for the user, and nothing is written; the row stays
// as it was edited. Commits.
void PostCalculationChoice(const ShownCalculation& stored);

struct RunCommands {
  bool calculate = true;
  bool cancel = true;
  bool close = true;
  bool number_and_kind = true;  // Only a calculation that has not started can change them.
};

// While a calculation exists its kind and number stay; a complete salary run is cancelled before it
// is made again, an advance may always be made again, and interim payments are never complete.
// Nothing changes for a status that none of this speaks of.
RunCommands CommandsFor(CalculationKind kind, CalculationStatus status, RunCommands now);

// The numbers the current calculation may take: its own, and those that no calculation of the open
// month holds.
QList<int> OfferedCalculationNumbers();

// The first and the last number of a calculation.
inline constexpr int kFirstCalculationNumber = 1;
inline constexpr int kLastCalculationNumber = 99;

}  // namespace meldrux
