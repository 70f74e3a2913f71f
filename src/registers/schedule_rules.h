#pragma once

#include "core/audit.h"

// A row of `N_DGR`. Its days are numbered from 1 to 14; in the weekly kinds 1 and 8 are Sundays.

namespace meldrux {

inline constexpr int kScheduleDays = 14;

inline QString ScheduleFlagField(int day) { return "D" + QString::number(day); }
inline QString ScheduleHoursField(int day) { return "S" + QString::number(day); }

// The day that stands at a place, from 0, when the two weeks are read from Monday to Sunday.
int ScheduleDayFromMonday(int place);

// Such a schedule would give no cycle to roll.
bool IsEmptyRollingSchedule(const Record& schedule);

// The whole hours of an average working day of the first week.
int AverageDayHours(const Record& schedule);

AuditNote ScheduleNote();

// Every save works out the average day and forgets the months that were planned before it.
void InstallScheduleRules(DataSet& schedules);

}  // namespace meldrux
