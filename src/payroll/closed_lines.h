#pragma once

#include "payroll/amount_lines.h"

namespace meldrux {

// The pay lines of an employee's closed months in a span, read at once.
class ClosedLines {
 public:
  ClosedLines() = default;
  ClosedLines(const PayCodeBook& codes, int iskadri, QDate first_month, QDate last_month);

  // The lines of these months, each with the unit it was booked to.
  TSummList Between(QDate first_month, QDate last_month) const;
  TSummList Of(QDate month) const { return Between(month, month); }
  TSummList OfYear(int year) const { return Between(QDate(year, 1, 1), QDate(year, 12, 1)); }
  // What so many months before `month` booked ahead for it, as lines of that month itself.
  TSummList BookedFor(QDate month, int months_back) const;

 private:
  std::vector<std::pair<QDate, TSumma>> lines_;
};

// The lines of a month that was calculated and left without closing.
TSummList UnclosedLines(const PayCodeBook& codes, int iskadri, QDate month);

}  // namespace meldrux
