#pragma once

#include "events/event_row.h"

namespace meldrux {

// One employee's events around a month, read at once. Web requests that are not approved are no
// events.
class EmployeeEvents {
 public:
  EmployeeEvents() = default;
  // All that `month` handles, and his absences, reliefs and time sheets from `since` on.
  EmployeeEvents(int iskadri, QDate month, QDate since);

  // Those that the month handles, in the order they are calculated: by kind, so that pay comes
  // before what depends on it.
  Rows OfMonth() const;
  // Those of a kind that touch a period, in the order they were entered.
  Rows Touching(const Period& period, EventKind kind) const;
  // The first of a kind that is dated in a month, or that starts on its first day; or no row.
  Row DatedIn(QDate month, EventKind kind) const { return First(kind, "DATUMS", month); }
  Row StartingOn(QDate month, EventKind kind) const { return First(kind, "DAT_S", month); }

  // The calendar days of a period that he spent on that kind of leave.
  int CountLeaveDays(const Period& period, VacationKind kind) const;
  // The children among his dependants.
  int CountDependants(QDate month) const;
  // Whether he has asked to be taxed at the higher rate.
  bool IsTaxRate23Applied(QDate month) const;

 private:
  Row First(EventKind kind, const char* column, QDate date) const;

  QDate month_;
  Rows rows_;
};

}  // namespace meldrux
