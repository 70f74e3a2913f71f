#include "payroll/day_counts.h"

namespace meldrux {
namespace {

template <class Test>
int CountDays(const DayString& days, Test counts) {
  int count = 0;
  for (int day = 1; days.Has(day); ++day) count += counts(days.Code(day));
  return count;
}

}  // namespace

int CountWorkDayCodes(const DayString& days) { return CountDays(days, IsWorkDayCode); }

int CountUnjustifiedAbsences(const DayString& days) {
  return CountDays(days, [](DayCode code) { return code == DayCode::Unjustified; });
}

int CountWeekdays(const Period& period) {
  return static_cast<int>(std::ranges::count_if(
      period.Dates(), [](QDate date) { return date.dayOfWeek() < Qt::Saturday; }));
}

}  // namespace meldrux
