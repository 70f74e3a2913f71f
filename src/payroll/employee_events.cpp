#include "payroll/employee_events.h"

#include "platform/db/database.h"

namespace meldrux {

EmployeeEvents::EmployeeEvents(int iskadri, QDate month, QDate since)
    : month_(month),
      rows_(Db().Select(R"(
          SELECT ISN, ISIM, DATUMS, DAT_S, DAT_B, DAT_3, IGNORE, KODS, KODS1, KODS2, KODS3, KODS5,
                 SUMMA, SUMMA1, SUMMA2, SUMMA3, SUMMA4, SUMMA5, NEAPL_MIN,
                 YESNO, YESNO1, YESNO2, YESNO3, YESNO4, YESNO5,
                 TXT1, MINUTES, TXT1_MEN2, MINUTES_MEN2
          FROM A_IZM
          WHERE ISKADRI = :iskadri AND COALESCE(WEB_STATUS, :approved) = :approved
            AND (DATUMS = :men_s
                 OR ISIM NOT IN (:payment, :deduction) AND (DAT_S >= :since OR DAT_B >= :since))
          ORDER BY ISN + 0)",
                        {{"iskadri", iskadri},
                         {"men_s", month},
                         {"since", since},
                         {"approved", WebStatus::Approved},
                         {"payment", EventKind::Payment},
                         {"deduction", EventKind::Deduction}})) {}

Rows EmployeeEvents::OfMonth() const {
  Rows found = rows_;
  std::erase_if(found, [this](const Row& event) { return event.Date("DATUMS") != month_; });
  // Among payments the higher way comes first: percentages are taken of piecework too.
  std::ranges::stable_sort(found, {}, [](const Row& event) {
    return std::pair(event.Int("ISIM"), -event.Int("KODS2"));
  });
  return found;
}

Rows EmployeeEvents::Touching(const Period& period, EventKind kind) const {
  Rows found;
  for (const Row& event : rows_) {
    if (event.As<EventKind>("ISIM") == kind && !event.IsNull("DAT_S") &&
        EventPeriod(event).Overlaps(period)) {
      found.push_back(event);
    }
  }
  return found;
}

Row EmployeeEvents::First(EventKind kind, const char* column, QDate date) const {
  for (const Row& event : rows_) {
    if (event.As<EventKind>("ISIM") == kind && event.Date(column) == date) return event;
  }
  return {};
}

int EmployeeEvents::CountLeaveDays(const Period& period, VacationKind kind) const {
  int days = 0;
  for (const Row& leave : Touching(period, EventKind::Vacation)) {
    if (leave.As<VacationKind>("KODS1") == kind) days += EventPeriod(leave).Within(period).Days();
  }
  return days;
}

int EmployeeEvents::CountDependants(QDate month) const {
  int children = 0;
  for (const Row& relief : Touching(WholeMonth(month), EventKind::Relief)) {
    children += std::max(relief.Int("KODS2"), 0);
  }
  return children;
}

bool EmployeeEvents::IsTaxRate23Applied(QDate month) const {
  return std::ranges::any_of(Touching(WholeMonth(month), EventKind::Relief),
                             [](const Row& relief) { return relief.Flag("YESNO5"); });
}

}  // namespace meldrux
