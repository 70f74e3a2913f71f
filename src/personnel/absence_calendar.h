#pragma once

#include <QMultiHash>

#include "core/event_kind.h"
#include "core/period.h"

namespace meldrux {

// Everybody's annual vacations and sick-leave sheets in one month, read at once.
class AbsenceCalendar {
 public:
  struct Absence {
    int event = 0;
    Period days;
    std::optional<SickSheetKind> sick_sheet;  // None for a vacation.
  };

  AbsenceCalendar() = default;
  explicit AbsenceCalendar(QDate month);

  // One that covers that day of the month, or null.
  const Absence* At(int employee, int day) const;

 private:
  QDate month_;
  QMultiHash<int, Absence> by_employee_;
};

}  // namespace meldrux
