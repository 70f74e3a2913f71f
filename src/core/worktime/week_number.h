#pragma once

#include <QDate>

namespace meldrux {

// As time sheets number them: weeks start on Monday, and the one that holds 1 January is week 0.
inline int WeekNumber(QDate date) {
  const int days_before_year = QDate(date.year(), 1, 1).dayOfWeek() - 1;
  return (days_before_year + date.dayOfYear() - 1) / 7;
}

}  // namespace meldrux
