#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "core/selection.h"

namespace meldrux {

// A place where a month's time sheets break the working-time rules.
struct WorkTimeWarning {
  enum class Kind {
    WeeklyShortfall = 1,  // Fewer hours in a week than the schedule's weekly norm asks.
    Overtime = 2,         // More hours in the month than the plan and the overtime allowance.
    Understaffed = 3,     // The unit's opening time was not covered on one of its working days.
    OutsideOpening = 4,   // Somebody started before the unit opened or ended after it closed.
  };

  Kind kind;
  QString unit;
  QString employee;  // Surname and first name; empty for a warning about the unit.
  QString text;
};

// Units in name order; in each, every employee's weekly warnings and then his overtime, by surname,
// and after them the unit's own days. Only the units that the selection chooses are checked.
std::vector<WorkTimeWarning> CheckWorkingTime(QDate month, const Selection& units);

// "Brīdinājumu kopsavilkums (01.04.2024-30.04.2024)".
QString WarningsTitle(QDate month);

}  // namespace meldrux
