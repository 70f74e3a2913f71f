#include "core/worktime/day_string.h"

#include "core/data_module.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

// Numbers are stored raised by this, so that none becomes the character that ends a text.
constexpr int kZero = 10;

struct WorkTimeColumn {
  const char* name;
  int DayWorkTime::*part;
};
constexpr std::array<WorkTimeColumn, 6> kWorkTimeColumns = {{
    {"DARBA_LAIKS_ST_NO", &DayWorkTime::start_hour},
    {"DARBA_LAIKS_MIN_NO", &DayWorkTime::start_minutes},
    {"DARBA_LAIKS_ST_LIDZ", &DayWorkTime::end_hour},
    {"DARBA_LAIKS_MIN_LIDZ", &DayWorkTime::end_minutes},
    {"ATPUTAS_LAIKS_ST", &DayWorkTime::rest_hours},
    {"ATPUTAS_LAIKS_MIN", &DayWorkTime::rest_minutes},
}};

using CodeTest = bool (*)(DayCode);

int DayIn(QDate month, QDate date) { return static_cast<int>(month.daysTo(date)) + 1; }

int LastDayOf(const Period& period) { return DayIn(MonthStart(period.from), period.to); }

int CountCodes(const DayString& days, int first, int last, CodeTest counts) {
  int count = 0;
  for (int day = std::max(first, 1); day <= std::min(last, days.Size()); ++day) {
    if (counts(days.Code(day))) ++count;
  }
  return count;
}

double SumHours(const TimeSheet& sheet, int first, int last, CodeTest counts) {
  int hours = 0;
  int minutes = 0;
  for (int day = std::max(first, 1); day <= std::min(last, sheet.days.Size()); ++day) {
    if (!counts(sheet.days.Code(day))) continue;
    hours += HoursOf(sheet.days.Code(day));
    minutes += sheet.minutes.Number(day);
  }
  return hours + RoundTo(minutes / 60.0, 2);
}

}  // namespace

DayCode DayString::Code(int day) const {
  return Has(day) ? static_cast<DayCode>(text_[day - 1].unicode()) : DayCode::None;
}

void DayString::SetCode(int day, DayCode code) {
  if (Size() < day) text_.resize(day, QChar(static_cast<int>(DayCode::NotEmployed)));
  text_[day - 1] = QChar(static_cast<int>(code));
}

int DayString::Number(int day) const { return Has(day) ? text_[day - 1].unicode() - kZero : 0; }

void DayString::SetNumber(int day, int number) {
  PadNumbers(day);
  text_[day - 1] = QChar(std::max(number, 0) + kZero);
}

void DayString::PadNumbers(int days) {
  if (Size() < days) text_.resize(days, QChar(kZero));
}

TimeSheet TimeSheet::Of(const Record& row, QAnyStringView days, QAnyStringView minutes) {
  return {DayString(row.Text(days)), DayString(row.Text(minutes))};
}

void TimeSheet::SetDay(int day, SheetDay value) {
  days.SetCode(day, value.code);
  minutes.SetNumber(day, value.minutes);
}

WorkTimeStrings WorkTimeStrings::Of(const Record& row) {
  WorkTimeStrings times;
  for (size_t i = 0; i < kWorkTimeColumns.size(); ++i) {
    times.strings_[i] = DayString(row.Text(kWorkTimeColumns[i].name));
  }
  return times;
}

DayWorkTime WorkTimeStrings::Day(int day) const {
  DayWorkTime time;
  for (size_t i = 0; i < strings_.size(); ++i) {
    time.*kWorkTimeColumns[i].part = strings_[i].Number(day);
  }
  return time;
}

bool WorkTimeStrings::Has(int day) const {
  for (size_t i = 0; i < strings_.size(); ++i) {
    const int DayWorkTime::*part = kWorkTimeColumns[i].part;
    if ((part == &DayWorkTime::start_hour || part == &DayWorkTime::end_hour) &&
        !strings_[i].Has(day)) {
      return false;
    }
  }
  return true;
}

void WorkTimeStrings::SetDay(int day, const DayWorkTime& time) {
  for (size_t i = 0; i < strings_.size(); ++i) {
    strings_[i].SetNumber(day, time.*kWorkTimeColumns[i].part);
  }
}

void WorkTimeStrings::Pad(int days) {
  for (DayString& numbers : strings_) numbers.PadNumbers(days);
}

Params WorkTimeStrings::Values() const {
  Params values;
  for (size_t i = 0; i < strings_.size(); ++i) {
    values.emplace_back(kWorkTimeColumns[i].name, strings_[i]);
  }
  return values;
}

int CountWorkedDays(const DayString& days) {
  return CountCodes(days, 1, days.Size(), IsWorkedDayCode);
}

int CountWorkedDaysInPeriod(const DayString& days, const Period& period) {
  return CountCodes(days, period.from.day(), LastDayOf(period), IsWorkedDayCode);
}

int CountWorkDayCodesInRange(const DayString& days, const Period& period, QDate month) {
  month = month.isValid() ? MonthStart(month) : OpenMonth();
  if (period.from > MonthEnd(month)) month = AddMonths(month, 1);
  return CountCodes(days, DayIn(month, period.from), DayIn(month, period.to), IsWorkDayCode);
}

HolidayCount CountHolidaysInRange(const DayString& days, int first_day, int last_day) {
  HolidayCount count;
  for (int day = first_day; day <= std::min(last_day, days.Size()); ++day) {
    if (days.Code(day) == DayCode::Holiday) ++count.holidays;
    if (count.holidays == 0 && IsWorkedDayCode(days.Code(day))) ++count.worked_before;
  }
  return count;
}

double TabeleHours(const TimeSheet& sheet) {
  return TabeleHoursInRange(sheet, 1, sheet.days.Size());
}

double TabeleHoursInRange(const TimeSheet& sheet, int first_day, int last_day) {
  return SumHours(sheet, first_day, last_day, IsWorkedDayCode);
}

double TabeleHoursInPeriod(const TimeSheet& sheet, const Period& period) {
  return TabeleHoursInRange(sheet, period.from.day(), LastDayOf(period));
}

double TabeleHolidayHours(const TimeSheet& sheet, int first_day, int last_day) {
  return SumHours(sheet, first_day, last_day == 0 ? sheet.days.Size() : last_day,
                  IsHolidayWorkCode);
}

Params WorkedTotals(const TimeSheet& sheet) {
  return {{"KODS1", CountWorkedDays(sheet.days)},
          {"SUMMA1", TabeleHours(sheet)},
          {"SUMMA3", TabeleHolidayHours(sheet)}};
}

Params PlannedTotals(const TimeSheet& plan) {
  return {{"KODS", CountWorkedDays(plan.days)}, {"SUMMA", std::trunc(TabeleHours(plan))}};
}

}  // namespace meldrux
