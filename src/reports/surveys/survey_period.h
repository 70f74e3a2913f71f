#pragma once

#include <QDate>
#include <QString>

namespace meldrux {

class WorkCalendar;

// The date itself when the reference schedule works on it, else the nearest such day `step` (+1 or
// -1) days at a time. The schedule's week decides, whatever its kind, after the public holidays
// and moved days. Throws an Error when there is none within a year.
QDate NextWorkingDay(WorkCalendar& calendar, QDate date, int step);

// The survey year as typed in a dialog's four-digit edit; throws an Error when it is no year.
int SurveyYear(const QString& text);

}  // namespace meldrux
