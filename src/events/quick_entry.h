#pragma once

#include "core/event_kind.h"
#include "personnel/employee_list.h"
#include "platform/db/data_set.h"

// The open month's events of one kind, across employees.

namespace meldrux {

struct QuickEntryFilter {
  bool HasPayCodes() const { return kind == EventKind::Payment || kind == EventKind::Deduction; }

  std::optional<EventKind> kind;
  std::optional<int> pay_code;
  std::optional<int> piecework_item;
  EmployeeGroup group = EmployeeGroup::All;  // A pay range takes in everybody here.
  std::optional<int> unit;
};

// Reads into `rows` one row for each event (`ISIZM`), and one without an event for each employee
// (`ISN`) who has none, and goes to that employee's first row. Without a kind there are no rows.
void BuildQuickEntryQuery(DataSet& rows, const QuickEntryFilter& filter, int employee);

// The sum of a column of those rows: "1234,5 EUR".
QString QuickEntryTotal(const DataSet& rows, const QString& field);

// Keys and names of what may be chosen; none where the kind has no use for them.
Rows QuickEntryPayCodes(const QuickEntryFilter& filter);
Rows QuickEntryPieceworkItems(const QuickEntryFilter& filter);

}  // namespace meldrux
