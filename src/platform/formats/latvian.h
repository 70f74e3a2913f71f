#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

// Numbers and dates as they are written in Latvia, whatever the locale of the process.

namespace meldrux {

// Rounds half away from zero, and takes for a half what binary arithmetic left just short of one:
// 1.005 gives 1.01. All money is rounded here.
double RoundTo(double value, int decimals);

// "1234,50". Files for other programs pass the mark they need.
QString FormatNumber(double value, int decimals, QChar decimal_mark = u',');
// As many digits as it takes: "23,59", "8".
QString FormatNumber(double value);
inline QString FormatMoney(double value) { return FormatNumber(value, 2); }

// By a mask such as "#0.00", "0.###" or "#,##0.00": "0" is a digit that is always written, "#" one
// that is written when it counts, a comma asks for thousands parted by blanks. Other characters
// before and after stand as they are. "positive;negative;zero" gives each its own mask.
QString FormatMask(double value, const QString& mask);

// Takes a decimal comma or point, and blanks between the thousands.
std::optional<double> ParseNumber(QStringView text);
inline std::optional<double> ParseNumber(const QString& text) {
  return ParseNumber(QStringView(text));
}

// "31.12.2024"; empty for no date.
QString FormatDate(QDate date);
// "08:05:00".
QString FormatTime(QTime time);

// Takes "31.12.2024", "1.2.24", "31122024" and "2024-12-31". No date when it is none of them.
QDate ParseDate(const QString& text);

}  // namespace meldrux
