#include "registers/unit_rules.h"

#include "core/worktime/work_calendar.h"

namespace meldrux {
namespace {

constexpr char kRest[] = "ATPUTAS_STUNDAS";
constexpr char kRestIsPaid[] = "APMAKSATA_ATPUTA";

double InMinutes(ShiftTime time) { return time.hour * 60.0 + time.minutes; }

// An end before the start is on the next morning: a night shift.
void RecalculateDay(DataSet& units, int weekday, double rest_hours) {
  constexpr double kMinutesInDay = 24 * 60;
  const ShiftEdge start{weekday, ShiftEdge::Start};
  const ShiftEdge end{weekday, ShiftEdge::End};
  double minutes = InMinutes(end.Of(units)) - InMinutes(start.Of(units));
  if (minutes < 0) minutes += kMinutesInDay;
  double hours = minutes / 60;
  if (rest_hours > 0 && units.Int(kRestIsPaid) != 1) hours -= rest_hours;
  units.Set(UnitHoursField(weekday), std::max(hours, 0.0));
}

}  // namespace

std::optional<ShiftTime> ParseShiftTime(const QString& text) {
  if (text.trimmed().isEmpty()) return ShiftTime{};
  const QString minutes = text.section(u':', 1).trimmed();
  bool has_hour = false;
  bool has_minutes = true;
  const ShiftTime time{.hour = text.section(u':', 0, 0).toInt(&has_hour),
                       .minutes = minutes.isEmpty() ? 0 : minutes.toInt(&has_minutes)};
  return has_hour && has_minutes ? std::optional(time) : std::nullopt;
}

QString FormatShiftTime(ShiftTime time) {
  return QString::asprintf("%02d:%02d", time.hour, time.minutes);
}

QString ShiftEdge::HourField() const { return QString("LAIKS%1_NO_ST%2").arg(side).arg(weekday); }

QString ShiftEdge::MinutesField() const {
  return QString("MINUTES%1_NO_ST%2").arg(side).arg(weekday);
}

ShiftTime ShiftEdge::Of(const Record& unit) const {
  return {.hour = unit.Int(HourField()), .minutes = unit.Int(MinutesField())};
}

void SetShiftTime(DataSet& units, ShiftEdge edge, ShiftTime time) {
  units.Set({{edge.HourField(), time.hour}, {edge.MinutesField(), time.minutes}});
  RecalculateDay(units, edge.weekday, units.Double(kRest));
}

void RecalculateUnitWeek(DataSet& units, double rest_hours) {
  for (int weekday = Qt::Monday; weekday <= Qt::Sunday; ++weekday) {
    RecalculateDay(units, weekday, rest_hours);
  }
}

void InstallUnitRules(DataSet& units) {
  units.field_changed.Add([&units](const QString& field) {
    if (field != kRest && field != kRestIsPaid) return;
    if (units.IsNull(kRest)) units.Set(kRest, 0.0);
    RecalculateUnitWeek(units, units.Double(kRest));
  });
  units.on_write.Add([](DataSet::Change change) {
    if (change != DataSet::Change::Delete) ClearUnitDayStringCache();
  });
}

}  // namespace meldrux
