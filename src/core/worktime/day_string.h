#pragma once

#include <array>

#include "core/period.h"
#include "core/worktime/day_code.h"
#include "platform/db/record.h"

namespace meldrux {

// One character for each day of a month, as the database keeps it: a day code, or a number such as
// minutes. Days count from 1. It may be shorter than its month; a missing day holds nothing.
class DayString {
 public:
  DayString() = default;
  explicit DayString(QString text) : text_(std::move(text)) {}

  bool operator==(const DayString&) const = default;
  const QString& Text() const { return text_; }
  // Lets it be bound or set like any other value.
  operator QVariant() const { return text_; }

  int Size() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.isEmpty(); }
  bool Has(int day) const { return day >= 1 && day <= Size(); }

  DayCode Code(int day) const;
  // Days missing before it become NotEmployed.
  void SetCode(int day, DayCode code);

  int Number(int day) const;
  // Days missing before it become 0.
  void SetNumber(int day, int number);
  // Adds zeros up to that many days.
  void PadNumbers(int days);

 private:
  QString text_;
};

// A month of one employee: the day codes, and the minutes beyond each day's whole hours.
struct TimeSheet {
  DayString days;
  DayString minutes;

  // From a time-sheet event or an absence's snapshot, unless other columns are named.
  static TimeSheet Of(const Record& row, QAnyStringView days = "TXT1",
                      QAnyStringView minutes = "MINUTES");

  bool operator==(const TimeSheet&) const = default;
  bool IsEmpty() const { return days.IsEmpty(); }
  SheetDay Day(int day) const { return {days.Code(day), minutes.Number(day)}; }
  void SetDay(int day, SheetDay value);
};

// When a day's work starts and ends, and its rest.
struct DayWorkTime {
  int start_hour = 0, start_minutes = 0;
  int end_hour = 0, end_minutes = 0;
  int rest_hours = 0, rest_minutes = 0;

  bool operator==(const DayWorkTime&) const = default;
};

// The same for a month: the six working-time strings of `A_IZM` and `A_ARC`.
class WorkTimeStrings {
 public:
  static WorkTimeStrings Of(const Record& row);

  DayWorkTime Day(int day) const;
  // Whether the strings of the start and of the end hour reach the day.
  bool Has(int day) const;
  void SetDay(int day, const DayWorkTime& time);
  // Adds days without working time up to that many.
  void Pad(int days);
  // The strings under their columns' names.
  Params Values() const;

 private:
  std::array<DayString, 6> strings_;
};

// A period is looked for in the month of its first day, and ends with the string.

int CountWorkedDays(const DayString& days);
int CountWorkedDaysInPeriod(const DayString& days, const Period& period);

// Here the string is of `month` (by default the open one) or, for a period that starts after it,
// of the month that follows.
int CountWorkDayCodesInRange(const DayString& days, const Period& period, QDate month = {});

struct HolidayCount {
  int holidays = 0;
  int worked_before = 0;  // The days worked before the first of them.
};
HolidayCount CountHolidaysInRange(const DayString& days, int first_day, int last_day);

// Hours worked. The minutes are added up and rounded once, to hundredths of an hour.
double TabeleHours(const TimeSheet& sheet);
double TabeleHoursInRange(const TimeSheet& sheet, int first_day, int last_day);
double TabeleHoursInPeriod(const TimeSheet& sheet, const Period& period);
// Only those on days off and public holidays; 0 stands for the string's own end.
double TabeleHolidayHours(const TimeSheet& sheet, int first_day = 0, int last_day = 0);

// `KODS1`, `SUMMA1` and `SUMMA3` of a time-sheet event: the days, hours and holiday hours to pay.
Params WorkedTotals(const TimeSheet& sheet);
// Its `KODS` and `SUMMA`: the days and the whole hours of the plan.
Params PlannedTotals(const TimeSheet& plan);

}  // namespace meldrux
