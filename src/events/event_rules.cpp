#include "events/event_rules.h"

#include "core/employee_month_status.h"
#include "core/worktime/rebuild_timesheets.h"
#include "events/absence_snapshot.h"
#include "events/absences.h"
#include "events/money_events.h"
#include "events/vacation.h"
#include "events/vacation_cutter.h"
#include "events/working_year.h"

namespace meldrux {
namespace {

constexpr int kOutsideApplicationsKind = 51;

// Nothing would be paid for a period that ends before it starts: a vacation's, a sheet's, or the
// working year a vacation is for.
void RequireOrderedDates(const EventRow& event) {
  for (const auto& [from, to] : {std::pair{"DAT_S", "DAT_B"}, {"DAT_1", "DAT_2"}}) {
    const QDate start = event.Date(from);
    const QDate end = event.Date(to);
    if (start.isValid() && end.isValid() && end < start) {
      throw FieldError(to, "Beigu datumam jābūt lielākam vai vienādām ar sākuma datumu!");
    }
  }
}

void Complete(EventRow& event) {
  switch (event.Kind()) {
    case EventKind::Payment:
      return CompletePayment(event);
    case EventKind::Deduction:
      return CompleteDeduction(event);
    case EventKind::Maintenance:
      return CompleteEnforcementOrder(event);
    case EventKind::Relief:
      return CompleteRelief(event);
    case EventKind::Vacation:
      return CompleteVacation(event);
    case EventKind::SickLeave:
      return CompleteSickLeave(event);
    case EventKind::BusinessTrip:
      return CompleteTrip(event);
    case EventKind::JustifiedAbsence:
      return CompleteJustifiedAbsence(event);
    case EventKind::Posting:
      return CompletePosting(event);
    case EventKind::Recall:
      return CompleteRecall(event);
    default:
      return;
  }
}

// Takes out of the existing time sheets what an event, as it was, put there.
void FreeDays(const Record& former) {
  const int employee = former.Int("ISKADRI");
  const Period period = EventPeriod(former);
  if (!HasDays(period)) return;
  if (former.As<EventKind>("ISIM") != EventKind::Posting) {
    return FreeMarkedDays(employee, MarkedDays::Of(former));
  }
  for (const Period& piece : period.ByMonth()) {
    RebuildTimesheets(employee, {.period = piece, .insert_missing = false});
  }
}

bool TakesSameDays(const Record& a, const Record& b) {
  return EventPeriod(a) == EventPeriod(b) && DayCodeOfEvent(a) == DayCodeOfEvent(b);
}

void TakeDays(const EventRow& event) {
  const int employee = event.Employee();
  const Period period = EventPeriod(event);
  if (!HasDays(period)) return;
  const EventKind kind = event.Kind();
  if (kind == EventKind::Recall) {
    CutVacationsByRecall(employee, period);
    FreeMarkedDays(employee, {.code = DayCode::Vacation, .period = period});
  }
  const DayCode code = DayCodeOfEvent(event);
  if (code != DayCode::None || kind == EventKind::Posting || kind == EventKind::Recall) {
    RebuildTimesheets(employee, {.code = code, .period = period});
  }
  if (kind == EventKind::SickLeave) CutVacationsBySickLeave(employee, period);
}

}  // namespace

void SaveEvent(EventRow& event, EventAudit audit) {
  event.Flush();
  const Row& former = event.Stored();
  UnitOfWork work;
  Complete(event);  // Which works out the end of a vacation or a trip from its days.
  RequireOrderedDates(event);
  event.Set(SnapshotValues(event, former));
  const QString action = event.IsInserting() ? "Pievieno" : "Izlabo";
  event.Post();
  if (audit == EventAudit::Logged) AuditEvent(event, action);

  if (former && !TakesSameDays(former, event)) FreeDays(former);
  TakeDays(event);
  if (event.Kind() == EventKind::Vacation) UpdateVacationPeriod(event, former);
  const bool set_back = SetBackToBeCalculated(event.Employee());
  work.Commit();
  if (set_back) RereadCalculationRows();
}

bool MayDeleteEvent(const Record& event) { return event.Int("ISIM") != kOutsideApplicationsKind; }

void DeleteEvent(EventRow& event) {
  const Row& former = event.Stored();
  UnitOfWork work;
  // Before the row goes, in the delete's transaction: a refused delete takes it back.
  AuditEvent(event, "Dzēš");
  event.Delete();
  if (!IsOnlyRequested(former)) {
    FreeDays(former);
    if (former.As<EventKind>("ISIM") == EventKind::Vacation) RestoreVacationPeriod(former);
  }
  const bool set_back = SetBackToBeCalculated(former.Int("ISKADRI"));
  work.Commit();
  if (set_back) RereadCalculationRows();
}

}  // namespace meldrux
