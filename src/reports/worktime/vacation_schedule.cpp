#include "reports/worktime/vacation_schedule.h"

#include <map>

#include "core/event_kind.h"
#include "core/months.h"
#include "core/period.h"
#include "platform/db/database.h"

namespace meldrux {

std::vector<VacationScheduleRow> ReadVacationSchedule(QDate month, const QString& condition,
                                                      const Params& values) {
  const Period days = WholeMonth(month);
  std::map<int, std::vector<Period>> vacations;
  for (const Row& event : Db().Select(R"(
           SELECT iskadri, dat_s, dat_b FROM a_izm
           WHERE isim = :vacation AND kods1 = :regular
             AND dat_s <= :last_day AND dat_b >= :first_day)",
                                      {{"vacation", EventKind::Vacation},
                                       {"regular", VacationKind::Annual},
                                       {"first_day", days.from},
                                       {"last_day", days.to}})) {
    vacations[event.Int("ISKADRI")].push_back({event.Date("DAT_S"), event.Date("DAT_B")});
  }

  std::vector<VacationScheduleRow> rows;
  for (const Row& employee : Db().Select(
           "SELECT n_kadri.isn, n_kadri.vards, n_kadri.uzvards, n_kadri.per_kods FROM n_kadri " +
               (condition.isEmpty() ? QString() : "WHERE " + condition) +
               " ORDER BY n_kadri.uzvards, n_kadri.vards",
           values)) {
    VacationScheduleRow& row = rows.emplace_back(
        VacationScheduleRow{.name = employee.Text("VARDS") + " " + employee.Text("UZVARDS"),
                            .personal_code = employee.Text("PER_KODS")});
    for (const Period& vacation : vacations[employee.Int("ISN")]) {
      for (const QDate date : vacation.Within(days).Dates()) row.on_vacation.set(date.day());
    }
  }
  return rows;
}

QString VacationScheduleTitle(QDate month) {
  return QString("Atvaļinājumu grafiks par %1.gada %2")
      .arg(month.year())
      .arg(MonthName(month.month(), MonthForm::Accusative));
}

}  // namespace meldrux
