#include "reports/surveys/survey_period.h"

#include "core/worktime/work_calendar.h"
#include "platform/host/error.h"

namespace meldrux {
namespace {

// A year and a day: no calendar has a longer run of days off.
constexpr int kSearchedDays = 367;

}  // namespace

QDate NextWorkingDay(WorkCalendar& calendar, QDate date, int step) {
  WorkSchedule week = calendar.Schedule(kReferenceSchedule);
  week.kind = ScheduleKind::OneWeek;
  for (int day = 0; day < kSearchedDays; ++day, date = date.addDays(step)) {
    if (calendar.IsWorkingDay(week, /*offset=*/0, date)) return date;
  }
  throw Error("Pamata darba grafikā (Nr. 1) nav nevienas darba dienas!");
}

int SurveyYear(const QString& text) {
  bool ok = false;
  const int year = text.trimmed().toInt(&ok);
  if (!ok || year < 1900 || year > 9999) {
    throw Error(QString("\"%1\" nav pareizs gads!").arg(text.trimmed()));
  }
  return year;
}

}  // namespace meldrux
