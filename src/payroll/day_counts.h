#pragma once

#include "core/worktime/day_string.h"

namespace meldrux {

inline constexpr int kDaysInWeek = 7;
inline constexpr int kMonthsInYear = 12;

// Days worked, and absences that leave a day a working day.
int CountWorkDayCodes(const DayString& days);
int CountUnjustifiedAbsences(const DayString& days);
// Mondays to Fridays, holidays or not.
int CountWeekdays(const Period& period);

}  // namespace meldrux
