#include "personnel/absence_calendar.h"

#include "platform/db/database.h"

namespace meldrux {

AbsenceCalendar::AbsenceCalendar(QDate month) : month_(month) {
  const Rows events = Db().Select(R"(
      SELECT ISN, ISKADRI, ISIM, KODS, DAT_S, DAT_B FROM A_IZM
      WHERE (ISIM = :VACATION AND KODS1 = :ANNUAL OR ISIM = :SICK_LEAVE)
        AND DAT_S <= :MONTH_END AND DAT_B >= :MONTH_START)",
                                  {{"VACATION", EventKind::Vacation},
                                   {"ANNUAL", VacationKind::Annual},
                                   {"SICK_LEAVE", EventKind::SickLeave},
                                   {"MONTH_START", month},
                                   {"MONTH_END", MonthEnd(month)}});
  for (const Row& event : events) {
    Absence absence{.event = event.Int("ISN"), .days = {event.Date("DAT_S"), event.Date("DAT_B")}};
    if (event.As<EventKind>("ISIM") == EventKind::SickLeave) {
      absence.sick_sheet = event.As<SickSheetKind>("KODS");
    }
    by_employee_.insert(event.Int("ISKADRI"), absence);
  }
}

const AbsenceCalendar::Absence* AbsenceCalendar::At(int employee, int day) const {
  const QDate date(month_.year(), month_.month(), day);
  if (!date.isValid()) return nullptr;
  for (auto [absence, end] = by_employee_.equal_range(employee); absence != end; ++absence) {
    if (absence->days.Contains(date)) return &*absence;
  }
  return nullptr;
}

}  // namespace meldrux
