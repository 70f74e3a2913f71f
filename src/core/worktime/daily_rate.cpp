#include "core/worktime/daily_rate.h"

#include "platform/host/error.h"

namespace meldrux {
namespace {

// The salary or hourly rate that holds over a period.
double PayOver(const Row& card, const Period& period) {
  const double current = card.Double("VUDU");
  const QDate change = card.Date("NEW_VUDU_DAT");
  if (card.IsNull("NEW_VUDU") || !change.isValid() || change > period.to) return current;

  const double pending = card.Double("NEW_VUDU") + card.Int("NEW_ZIME3") / 1000.0;
  if (pending <= 0) return current;
  if (change <= period.from) return pending;
  const int raised_days = Period{change, period.to}.Days();
  return (pending * raised_days + current * (period.Days() - raised_days)) / period.Days();
}

}  // namespace

double GetDailyRate(EmployeeWorkTime& employee, const Period& period) {
  if (employee.Schedule().key == 0) throw Error("Darbinieks nav atrasts!");
  const double pay = PayOver(employee.Card(), period);
  if (employee.Card().Flag("TL")) return pay;
  const int days =
      CountWorkedDays(employee.GetKadriTabele({.source = SheetSource::WholeMonthPlan}).days);
  return days > 0 ? pay / days : 0;
}

double GetDailyRate(int employee, const Period& period) {
  double rate = 0;
  Guarded([&] {
    EmployeeWorkTime work_time(employee);
    rate = GetDailyRate(work_time, period);
  });
  return rate;
}

}  // namespace meldrux
