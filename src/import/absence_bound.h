#pragma once

#include <QDate>

namespace meldrux {

// The longest absence that an import enters. The longest real one, a parental leave, runs some a
// year and a half; twice that is still far from a period to the end of the calendar, whose days
// would each be marked in a time sheet of their month made for it, some 95,000 sheets for one
// sheet to 9999-12-31. Within the bound one period makes at most 37 months of sheets.
constexpr int kMostAbsenceMonths = 36;

// Whether the period from `from` to `to` runs longer than kMostAbsenceMonths.
inline bool LongerThanAnAbsence(QDate from, QDate to) {
  return to >= from.addMonths(kMostAbsenceMonths);
}

}  // namespace meldrux
