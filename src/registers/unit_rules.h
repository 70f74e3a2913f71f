#pragma once

#include "platform/db/data_set.h"

// The working week in a row of `N_STRV`. Its weekdays run from Monday, 1, to Sunday, 7.

namespace meldrux {

// Any two whole numbers: a shift may well be written as ending at 24:00 or 30:00.
struct ShiftTime {
  int hour = 0;
  int minutes = 0;

  bool operator==(const ShiftTime&) const = default;
};

// Takes "8:30", "8:" and "8"; an empty text is 00:00.
std::optional<ShiftTime> ParseShiftTime(const QString& text);
// "08:05".
QString FormatShiftTime(ShiftTime time);

// The start or the end of one weekday's work.
struct ShiftEdge {
  enum Side { Start = 1, End = 2 };

  QString HourField() const;
  QString MinutesField() const;
  ShiftTime Of(const Record& unit) const;

  int weekday;
  Side side;
};

inline QString UnitHoursField(int weekday) { return "DARBA_STUNDAS" + QString::number(weekday); }

// Changes the time in the edited row, and the hours of its weekday with it.
void SetShiftTime(DataSet& units, ShiftEdge edge, ShiftTime time);
// The hours of all seven days, from their times and this rest.
void RecalculateUnitWeek(DataSet& units, double rest_hours);

// The hours follow the rest, and every save forgets the months that were planned before it.
void InstallUnitRules(DataSet& units);

}  // namespace meldrux
