#include "events/time_sheet_entry.h"

#include <QRegularExpression>

#include "core/data_module.h"

namespace meldrux {
namespace {

constexpr int kSecondsInDay = kHoursInDay * 60 * 60;
const QTime kMidnight(0, 0);

QTime OrMidnight(QTime time) { return time.isValid() ? time : kMidnight; }

}  // namespace

bool IsDetailedTimesheet() {
  return Db().SelectValue("SELECT IZVERSTA_TABELE FROM N_PRM").toInt() == 1;
}

bool GetStrvApmaksataAtputa(int unit) {
  return Db().SelectValue("SELECT APMAKSATA_ATPUTA FROM N_STRV WHERE ISN = :unit", {{"unit", unit}})
             .toInt() == 1;
}

void DefaultTimeSheet(EventRow& event) {
  if (!TimeSheet::Of(event).IsEmpty()) return;
  EmployeeWorkTime employee(event.Employee());
  const TimeSheet employed = employee.GetKadriTabele({.source = SheetSource::EmployedPlan});
  SetSheetDays(event, employed);
  if (event.Kind() != EventKind::TimeSheet) return;
  event.Set(PlannedTotals(employee.GetKadriTabele({.source = SheetSource::WholeMonthPlan})));
  event.Set(WorkedTotals(employed));
  event.Set(employee.GetStrvWorkTimeStrings(OpenMonth()).Values());
}

void SetSheetDays(EventRow& event, const TimeSheet& sheet) {
  event.Set({{"TXT1", sheet.days}, {"MINUTES", sheet.minutes}});
}

QTime ParseWorkTime(const QString& text) {
  static const QRegularExpression kTime(R"(^(\d{1,2})(?::(\d{1,2}))?$)");
  if (text.trimmed().isEmpty()) return kMidnight;
  const QRegularExpressionMatch time = kTime.match(text.trimmed());
  return time.hasMatch() ? QTime(time.captured(1).toInt(), time.captured(2).toInt()) : QTime();
}

Shift Shift::Of(const DayWorkTime& time) {
  return {.start = OrMidnight({time.start_hour, time.start_minutes}),
          .end = OrMidnight({time.end_hour, time.end_minutes}),
          .rest = OrMidnight({time.rest_hours, time.rest_minutes})};
}

DayWorkTime Shift::Stored() const {
  return {.start_hour = OrMidnight(start).hour(),
          .start_minutes = OrMidnight(start).minute(),
          .end_hour = OrMidnight(end).hour(),
          .end_minutes = OrMidnight(end).minute(),
          .rest_hours = OrMidnight(rest).hour(),
          .rest_minutes = OrMidnight(rest).minute()};
}

QTime WorkedTime(int employee, QDate date, const Shift& shift) {
  EmployeeWorkTime work_time(employee);
  const int posted_to = work_time.GetStrvAtDate(date);
  const int unit = posted_to != 0 ? posted_to : work_time.Card().Int("ISSTRV");

  int seconds = shift.start.secsTo(shift.end);
  if (seconds < 0) seconds += kSecondsInDay;
  if (!GetStrvApmaksataAtputa(unit)) seconds -= kMidnight.secsTo(shift.rest);
  return kMidnight.addSecs(std::max(seconds, 0));
}

}  // namespace meldrux
