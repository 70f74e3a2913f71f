#include "core/worktime/day_code.h"

#include <QStringList>

namespace meldrux {
namespace {

// By code.
const QStringList& Letters() {
  static const QStringList kLetters = {"",   "",   "SL", "SB", "AT", "BK", "NN", "BR",
                                       "GR", "BA", "SV", "KM", "MA", "BT", "SE", "CT",
                                       "PA", "VP", "DD", "GN", "DM", "TI", "NA"};
  return kLetters;
}

}  // namespace

bool IsWorkDayCode(DayCode code) {
  switch (code) {
    case DayCode::SickA:
    case DayCode::Vacation:
    case DayCode::UnpaidLeave:
    case DayCode::BusinessTrip:
    case DayCode::StudyLeave:
    case DayCode::Paternity:
    case DayCode::AdditionalVacation:
      return true;
    default:
      return IsWorkedDayCode(code);
  }
}

bool IsAbsenceCode(DayCode code) {
  return code >= DayCode::SickA && code <= DayCode::ForceMajeure && code != DayCode::DayOff &&
         code != DayCode::Holiday;
}

int HoursOf(DayCode code) {
  if (!IsWorkedDayCode(code)) return 0;
  return static_cast<int>(code) - (IsHolidayWorkCode(code) ? kHolidayWorkCodeBase : kWorkCodeBase);
}

QString DayCodeLetters(DayCode code) { return Letters().value(static_cast<int>(code)); }

QString DayText(SheetDay day) {
  if (!IsWorkedDayCode(day.code)) return DayCodeLetters(day.code);
  const QString hours = QString::number(HoursOf(day.code));
  if (day.minutes <= 0) return hours;
  return QString("%1:%2").arg(hours).arg(day.minutes, 2, 10, QChar(u'0'));
}

std::optional<SheetDay> ParseDayText(const QString& text, DayCode current) {
  if (text.trimmed().isEmpty()) return SheetDay{DayCode::NotEmployed};
  if (const auto code = Letters().indexOf(text); code >= 0) {
    return SheetDay{static_cast<DayCode>(code)};
  }

  bool has_hours = false;
  bool has_minutes = true;
  const int hours = text.section(u':', 0, 0).toInt(&has_hours);
  const int minutes = text.contains(u':') ? text.section(u':', 1).toInt(&has_minutes) : 0;
  if (!has_hours || !has_minutes || hours < 0 || hours > kHoursInDay) return std::nullopt;

  const bool on_holiday = current >= HolidayWorkCode(0) || current == DayCode::Holiday;
  return SheetDay{.code = on_holiday ? HolidayWorkCode(hours) : WorkCode(hours),
                  .minutes = minutes >= 0 && minutes < 60 ? minutes : 0};
}

}  // namespace meldrux
