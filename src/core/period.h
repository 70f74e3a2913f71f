#pragma once

#include <QDate>
#include <algorithm>
#include <vector>

#include "core/months.h"

namespace meldrux {

// The days from one date to another, both included.
struct Period {
  QDate from;
  QDate to;

  bool operator==(const Period&) const = default;
  bool IsEmpty() const { return to < from; }
  // 0 when it ends before it starts.
  int Days() const { return IsEmpty() ? 0 : static_cast<int>(from.daysTo(to)) + 1; }
  bool Contains(QDate date) const { return from <= date && date <= to; }
  // The days that both have; it may be empty.
  Period Within(const Period& other) const {
    return {std::max(from, other.from), std::min(to, other.to)};
  }
  bool Overlaps(const Period& other) const { return !Within(other).IsEmpty(); }

  // Every day, in order.
  std::vector<QDate> Dates() const;
  // Its piece in each calendar month, in order.
  std::vector<Period> ByMonth() const;
};

// The month in which a date lies.
inline Period WholeMonth(QDate date) { return {MonthStart(date), MonthEnd(date)}; }

// The same for all dates of a month; January 1900 is 1.
inline int MonthIndex(QDate date) { return (date.year() - 1900) * 12 + date.month(); }

// The steps, each to the first day of the next month, that take `from` to `to` or past it: from
// 1 January, 2 to 1 March and 3 to 2 March. 0 when `from` is not the earlier date.
int MonthsBetween(const Period& period);

}  // namespace meldrux
