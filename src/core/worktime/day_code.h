#pragma once

#include <QString>
#include <algorithm>
#include <optional>

namespace meldrux {

// What a day of a time sheet holds: one of these, or hours worked (WorkCode, HolidayWorkCode).
enum class DayCode {
  None = 0,  // Never stored: a day that the string does not reach.
  NotEmployed = 1,
  SickA = 2,
  SickB = 3,
  Vacation = 4,
  ChildCare = 5,
  Unjustified = 6,
  DayOff = 7,
  Pregnancy = 8,
  UnpaidLeave = 9,
  Holiday = 10,
  BusinessTrip = 11,
  StudyLeave = 12,
  Paternity = 13,
  Training = 14,
  OtherAbsence = 15,
  AdditionalVacation = 16,
  HealthCheck = 17,
  DonorDay = 18,
  Bereavement = 19,
  Relocation = 20,
  Summons = 21,
  ForceMajeure = 22,
};

inline constexpr int kHoursInDay = 24;
inline constexpr int kWorkCodeBase = 30;
inline constexpr int kHolidayWorkCodeBase = 60;

// So many hours on a working day.
constexpr DayCode WorkCode(int hours) {
  return DayCode{kWorkCodeBase + std::clamp(hours, 0, kHoursInDay)};
}
// So many hours on a day off or a public holiday.
constexpr DayCode HolidayWorkCode(int hours) {
  return DayCode{kHolidayWorkCodeBase + std::clamp(hours, 0, kHoursInDay)};
}

constexpr bool IsOrdinaryWorkCode(DayCode code) {
  return code >= WorkCode(0) && code <= WorkCode(kHoursInDay);
}
constexpr bool IsHolidayWorkCode(DayCode code) {
  return code >= HolidayWorkCode(0) && code <= HolidayWorkCode(kHoursInDay);
}
constexpr bool IsWorkedDayCode(DayCode code) {
  return IsOrdinaryWorkCode(code) || IsHolidayWorkCode(code);
}
// Worked, or an absence that leaves the day a working day.
bool IsWorkDayCode(DayCode code);
// Sickness, leave or any other reason for being away.
bool IsAbsenceCode(DayCode code);

// The whole hours of a worked day; 0 for any other.
int HoursOf(DayCode code);

// "SL", "AT", "BR"...; empty for hours and for a day outside employment.
QString DayCodeLetters(DayCode code);

struct SheetDay {
  DayCode code = DayCode::None;
  int minutes = 0;  // Beyond the whole hours.

  bool operator==(const SheetDay&) const = default;
};

// As the accountant reads it: "8", "7:30", "AT".
QString DayText(SheetDay day);
// What the accountant typed over a day that held `current`; nothing when it makes no sense.
std::optional<SheetDay> ParseDayText(const QString& text, DayCode current);

}  // namespace meldrux
