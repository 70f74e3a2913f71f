#pragma once

#include "core/period.h"
#include "core/selection.h"
#include "platform/db/record.h"

// Who is in the employee list, and in what order.

namespace meldrux {

// The numbers are stored in the settings, where the quick-entry grid shares those up to Departed.
enum class EmployeeGroup {
  All = 0,
  Working = 1,
  Calculated = 2,
  NotCalculated = 3,
  Departed = 4,
  GrossPayRange = 5,
  NetPayRange = 6,
};

struct EmployeeListFilter {
  bool HasRange() const { return group >= EmployeeGroup::GrossPayRange; }
  // A condition on `N_KADRI`, empty for everybody, and the values that it takes.
  QString Condition() const;
  Params Values() const;
  QString Caption() const;

  EmployeeGroup group = EmployeeGroup::All;
  // The bounds of a pay range, as they were typed.
  QString lower, upper;
};

// The group of the last run. A pay range is not kept: it comes back as those who work.
std::optional<EmployeeGroup> StoredEmployeeGroup();
void StoreEmployeeGroup(EmployeeGroup group);

class EmployeeListOrder {
 public:
  // By a field of the employee query; by the same one again, the other way round.
  void SortBy(const QString& field);
  bool IsDescending() const { return descending_; }
  // What follows ORDER BY.
  QString Sql() const;

 private:
  QString column_ = "N_KADRI.UZVARDS";
  bool descending_ = false;
};

// Reads `KadriQuery` anew and goes to the employee with that key, or to the first.
void ListEmployees(const EmployeeListFilter& filter, const EmployeeListOrder& order, int key);

// For the printed list: those of a selection who were employed on any day of a period, by name.
Rows EmployeesWorkingIn(const Period& period, const Selection& selection);

}  // namespace meldrux
