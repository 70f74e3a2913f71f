#pragma once

#include "core/worktime/employee_work_time.h"
#include "events/event_rules.h"
#include "events/ui/launchers.h"
#include "support/payroll_fixture.h"

namespace meldrux {

inline QDate June(int day) { return {2024, 6, day}; }
inline QDate July(int day) { return {2024, 7, day}; }

// June 2024 is open: Monday to Friday, 8 hours, holidays on the 23rd and the 24th; 19 days.
class EventsTest : public PayrollTest {
 protected:
  EventsTest() : PayrollTest(June(1)) {
    AddHoliday(June(23));
    AddHoliday(June(24));
  }

  // Saves a new event of Anna's, without a window.
  int Enter(EventKind kind, const Params& values) const {
    EventRow event;
    event.Start(kind, anna);
    event.Set(values);
    SaveEvent(event);
    return event.Key();
  }

  static void Change(int key, const Params& values) {
    EventRow event;
    ASSERT_TRUE(event.Take(key));
    event.Set(values);
    SaveEvent(event);
  }

  static void Remove(int key) {
    EventRow event;
    ASSERT_TRUE(event.Take(key));
    DeleteEvent(event);
  }

  // Anna's events of a kind, the earliest first.
  Rows Events(EventKind kind) const {
    return Db().Select("SELECT * FROM A_IZM WHERE ISKADRI = :k AND ISIM = :i ORDER BY DAT_S, ISN",
                       {{"k", anna}, {"i", kind}});
  }

  // What her time sheets show on these days: "8 8 BR BR AT".
  QString Days(QDate from, QDate to) const {
    QStringList texts;
    for (const QDate date : Period{from, to}.Dates()) {
      texts << DayText(GetKadriTabele(anna, {.month = date}).Day(date.day()));
    }
    return texts.join(u' ');
  }

  static TIzmForm& Register() {
    TIzmForm* window = CheckIzmForm(nullptr);
    window->Show();
    return *window;
  }

  int anna = Hire();
};

}  // namespace meldrux
