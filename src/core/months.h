#pragma once

#include <QDate>
#include <QString>
#include <vector>

// A month is passed as its first day.

namespace meldrux {

enum class MonthForm { Nominative = 0, Locative = 1, Short = 3, Accusative = 4, Genitive = 5 };

// `month` is 1 to 12.
QString MonthName(int month, MonthForm form = MonthForm::Nominative);
// "Janvāris, 2024".
QString MonthCaption(QDate month);

// The letters of the weekday that calendars and time sheets head a day with: "P", "O", "T", "C",
// "Pk", "S", "Sv".
QString WeekdayAbbrev(QDate date);
// The same by the weekday's number, Monday 1 to Sunday 7.
QString WeekdayAbbrev(int weekday);

inline QDate MonthStart(QDate date) { return date.addDays(1 - date.day()); }
inline QDate MonthEnd(QDate date) { return date.addDays(date.daysInMonth() - date.day()); }

// The same day so many months on, or the last day of a month that is too short for it.
inline QDate AddMonths(QDate date, int months) { return date.addMonths(months); }

// The months that have a row of rates: the closed ones and the open one, oldest first.
std::vector<QDate> ArchiveMonths();

}  // namespace meldrux
