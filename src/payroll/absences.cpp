#include "payroll/absences.h"

#include "core/worktime/average_earnings.h"
#include "core/worktime/rebuild_timesheets.h"
#include "events/event_row.h"

namespace meldrux {

AbsencePaid WhenPaid(const TDarb& darb, const Row& absence) {
  const QDate paid = absence.Date("DAT_3");
  if (darb.month.Dates().Contains(paid)) return AbsencePaid::AllNow;
  return WholeMonth(kPaidMonthByMonth).Contains(paid) ? AbsencePaid::MonthByMonth
                                                      : AbsencePaid::InAnotherMonth;
}

TimeSheet SheetBeforeAbsence(const TDarb& darb, const Row& absence, QDate month) {
  const int months_in = MonthIndex(month) - MonthIndex(absence.Date("DAT_S"));
  TimeSheet snapshot;
  if (months_in == 0) snapshot = TimeSheet::Of(absence);
  if (months_in == 1) snapshot = TimeSheet::Of(absence, "TXT1_MEN2", "MINUTES_MEN2");
  if (!snapshot.IsEmpty()) return snapshot;

  if (TimeSheet::Of(darb.events.DatedIn(month, EventKind::TimeSheet)).IsEmpty()) return {};
  return TimeSheetWithout(darb.iskadri, MarkedDays::Of(absence), month);
}

TimeSheet EnteredPlan(const TDarb& darb, QDate month) {
  return {.days = TimeSheet::Of(darb.events.DatedIn(month, EventKind::PlannedTimeSheet)).days};
}

void CountInterimDays(TDarb& darb, int days) {
  if (darb.month.IsSalaryRun()) return;
  darb.vudu_kal_dd = std::min(darb.vudu_kal_dd + days, darb.month.days - darb.interim_days);
}

}  // namespace meldrux
