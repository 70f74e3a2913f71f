#pragma once

#include "core/worktime/employee_work_time.h"
#include "support/payroll_fixture.h"

namespace meldrux {

inline QDate May(int day) { return {2024, 5, day}; }
inline QDate June(int day) { return {2024, 6, day}; }

// Some days as the cells show them: "8 7:30 BR". Hours on a holiday get a "*", and a day outside
// employment is "-".
inline QString DaysShown(const TimeSheet& sheet, int first, int last) {
  QStringList texts;
  for (int day = first; day <= last; ++day) {
    const SheetDay shown = sheet.Day(day);
    const QString mark = IsHolidayWorkCode(shown.code) ? "*" : "";
    texts << (shown.code == DayCode::NotEmployed ? "-" : DayText(shown) + mark);
  }
  return texts.join(u' ');
}

inline DayString Characters(std::initializer_list<int> codes) {
  QString text;
  for (const int code : codes) text += QChar(code);
  return DayString(text);
}

// May 2024 is open. It starts on a Wednesday; the 1st and Saturday the 4th are holidays.
class MayTest : public PayrollTest {
 protected:
  MayTest() : PayrollTest(May(1)) {
    AddHoliday(May(1));
    AddHoliday(May(4));
  }

  // A unit that works by its own week: Monday to Friday from 8:00 to 16:22, 7:10 and 1:12 of rest.
  static int AddShop() {
    Params week = {{"IZMANTOT_DARBA_LAIKU", 1}, {"ATPUTAS_STUNDAS", 1.2}};
    for (const QChar day : QString("12345")) {
      week.insert(week.end(), {{QString("IR_DARBA_DIENA") + day, 1},
                               {QString("DARBA_STUNDAS") + day, 7 + 10 / 60.0},
                               {QString("LAIKS1_NO_ST") + day, 8},
                               {QString("LAIKS2_NO_ST") + day, 16},
                               {QString("MINUTES2_NO_ST") + day, 22}});
    }
    const int shop = UnitNamed("Veikals");
    ChangeRow("N_STRV", shop, week);
    return shop;
  }

  static int AddTimeSheet(int employee, const TimeSheet& sheet) {
    return AddEvent(employee, EventKind::TimeSheet,
                    {{"TXT1", sheet.days}, {"MINUTES", sheet.minutes}});
  }
};

}  // namespace meldrux
