#include "core/period.h"

namespace meldrux {

std::vector<QDate> Period::Dates() const {
  std::vector<QDate> dates;
  for (QDate date = from; date.isValid() && date <= to; date = date.addDays(1)) {
    dates.push_back(date);
  }
  return dates;
}

std::vector<Period> Period::ByMonth() const {
  std::vector<Period> pieces;
  for (QDate start = from; start.isValid() && start <= to; start = MonthEnd(start).addDays(1)) {
    pieces.push_back({start, std::min(to, MonthEnd(start))});
  }
  return pieces;
}

int MonthsBetween(const Period& period) {
  if (period.from >= period.to) return 0;
  return MonthIndex(period.to) - MonthIndex(period.from) + (period.to.day() > 1 ? 1 : 0);
}

}  // namespace meldrux
