#pragma once

#include <QVariant>

#include "core/selection.h"

// What there is to choose from in each list of the selection dialog.

namespace meldrux {

struct SelectionChoice {
  Selection::Item item;
  QStringList texts;    // One for each column of the list.
  QVariantList values;  // What the columns sort by; a list without them is not sorted.
};
using SelectionChoices = std::vector<SelectionChoice>;

SelectionChoices SortFieldChoices();
SelectionChoices UnitChoices();
SelectionChoices PositionChoices();
// Those employed in the open month, or all who ever were.
SelectionChoices EmployeeChoices(bool all);
SelectionChoices OpenCalculationChoices();
// Of the closed months that begin within the period.
SelectionChoices ClosedCalculationChoices(Selection::Dates period);
SelectionChoices PayCodeChoices();
SelectionChoices PieceworkChoices();
SelectionChoices ScheduleChoices();
SelectionChoices BankChoices();

}  // namespace meldrux
