#include "events/event_rules.h"

#include <QScopeGuard>

#include "core/employee_month_status.h"
#include "core/lookups.h"
#include "core/month_hold.h"
#include "core/months.h"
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

void TakeDays(const EventRow& event, HeldForEntry& held) {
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
  if (kind == EventKind::SickLeave && held.vacations.MayTouch(employee, period)) {
    CutVacationsBySickLeave(employee, period);
  }
}

// The month and the employee, held before anything is written: the month as the event was entered
// for it, so that nothing goes into a month that another user has closed meanwhile, and the
// employee as he stands, so that another user's run that has claimed him is waited out.
HeldForEntry HoldForEntry(QDate entered_for, int employee) {
  const QDate month = HoldMonthForEntry(entered_for);
  return {.month = month, .employee = HoldEmployeeForEntry(employee)};
}

EventOutcome OutcomeFor(const HeldForEntry& held, int employee) {
  if (!PayClosed(held.employee)) return {.month = held.month};
  return {.pay_closed = true, .month = held.month, .employee_name = EmployeeName(employee)};
}

// After the event is written: a calculated employee is to be calculated again. His row has been
// held since before anything was written, and nothing of the save changes his status, so the
// status as held decides, and no second hold is taken.
bool SetBackWhenCalculated(const HeldForEntry& held, int employee) {
  if (held.employee != CalculationStatus::Calculated) return false;
  CancelEmployeeCalculation(employee);
  return true;
}

bool IsMoneyEvent(const Record& event) {
  const auto kind = event.As<EventKind>("ISIM");
  return kind == EventKind::Payment || kind == EventKind::Deduction;
}

// Whether his pay lines of the month hold the payment or the deduction as it was stored.
bool PaidInMonth(const Record& stored, QDate month) {
  return !Db().SelectValue(R"(
            SELECT FIRST 1 1 FROM A_PPM
            WHERE ISKADRI = :iskadri AND DATUMS = :men_s AND ISIZM = :isizm)",
                           {{"iskadri", stored.Int("ISKADRI")},
                            {"men_s", month},
                            {"isizm", stored.Int("ISN")}})
              .isNull();
}

// What his closed pay of the month paid, or withheld, stays as it was paid: changed or deleted,
// the event would no longer say what was paid. A correction is entered as a new payment or
// deduction, which goes to the next month.
void RequireNotPaidWithClosedPay(const Row& stored, const HeldForEntry& held) {
  if (!PayClosed(held.employee) || !stored || !IsMoneyEvent(stored) ||
      !PaidInMonth(stored, held.month)) {
    return;
  }
  throw PaidWithClosedPay(stored.As<EventKind>("ISIM"), EmployeeName(stored.Int("ISKADRI")),
                          held.month);
}

// What would go into his closed pay of the month and never be paid: a new payment or deduction, or
// one that the pay does not hold, such as one entered before closed pay was looked at.
bool WouldGoUnpaid(const EventRow& event, QDate month) {
  if (!IsMoneyEvent(event)) return false;
  return !event.Stored() || !PaidInMonth(event.Stored(), month);
}

}  // namespace

QString EventOutcome::Notice() const {
  return pay_closed ? ClosedPayStays(employee_name, month) : QString();
}

PayClosedForEntry::PayClosedForEntry(const QString& employee_name, QDate month)
    : Error(ClosedPaySaveForNextMonth(employee_name, month)) {}

PaidWithClosedPay::PaidWithClosedPay(EventKind kind, const QString& employee_name, QDate month)
    : Error(QString("%1 alga par %2 jau ir noslēgta, un %3; to vairs nevar ne labot, ne dzēst. "
                    "Labojumu ievadiet kā jaunu maksājumu vai ieturējumu.")
                .arg(employee_name.trimmed(), MonthCaption(month),
                     kind == EventKind::Deduction ? "šis ieturējums ir ieturēts no tās"
                                                  : "šis maksājums ir izmaksāts ar to")) {}

namespace {

// Saves the event, with the month and the employee held, within `own`, which it commits, or without
// one within the caller's unit.
EventOutcome SaveHeld(EventRow& event, UnitOfWork* own, HeldForEntry& held, EventAudit audit,
                      ClosedPay closed_pay) {
  const Row& former = event.Stored();
  const int employee = event.Employee();
  // A save that fails leaves the event in the form as it was entered, for the month it was.
  const QDate entered_into = event.Date("DATUMS");
  auto keep_month = qScopeGuard([&] {
    if (event.IsEditing() && event.Date("DATUMS") != entered_into) {
      event.Set("DATUMS", entered_into);
    }
  });
  RequireNotPaidWithClosedPay(former, held);
  const bool for_next_month = PayClosed(held.employee) && WouldGoUnpaid(event, held.month);
  if (for_next_month) {
    if (closed_pay == ClosedPay::Refuse) {
      throw PayClosedForEntry(EmployeeName(employee), held.month);
    }
    // The closing leaves a row of a later month as it is, and that month's runs read it.
    event.Set("DATUMS", AddMonths(held.month, 1));
  }
  Complete(event);  // Which works out the end of a vacation or a trip from its days.
  RequireOrderedDates(event);
  event.Set(SnapshotValues(event, former, &held.closed_sheets));
  const QString action = event.IsInserting() ? "Pievieno" : "Izlabo";
  // What goes wrong from here on takes back the whole unit, the row with it. Nothing is refused
  // after this.
  event.PostWithinUnit();
  if (audit == EventAudit::Logged) AuditEvent(event, action);

  if (former && !TakesSameDays(former, event)) FreeDays(former);
  TakeDays(event, held);
  if (event.Kind() == EventKind::Vacation) {
    held.vacations.Add(EventPeriod(event));
    UpdateVacationPeriod(event, former);
  }
  const bool set_back = SetBackWhenCalculated(held, employee);
  const EventOutcome outcome = for_next_month ? EventOutcome{} : OutcomeFor(held, employee);
  if (own) own->Commit();
  keep_month.dismiss();
  if (set_back) {
    held.employee = CalculationStatus::NotCalculated;
    RereadCalculationRows();
  }
  return outcome;
}

}  // namespace

EventOutcome SaveEvent(EventRow& event, EventAudit audit, ClosedPay closed_pay) {
  event.Flush();
  // A transaction of its own sees the other users as they are now. Within an import's unit of work
  // this waits for the import's own commit.
  Db().Commit();
  UnitOfWork work;
  HeldForEntry held = HoldForEntry(event.EnteredFor(), event.Employee());
  return SaveHeld(event, &work, held, audit, closed_pay);
}

EventOutcome SaveEvent(EventRow& event, HeldForEntry& held, SaveUnit unit, EventAudit audit,
                       ClosedPay closed_pay) {
  event.Flush();
  if (unit == SaveUnit::Callers && Db().InUnitOfWork()) {
    return SaveHeld(event, nullptr, held, audit, closed_pay);
  }
  UnitOfWork work;
  return SaveHeld(event, &work, held, audit, closed_pay);
}

bool MayDeleteEvent(const Record& event) { return event.Int("ISIM") != kOutsideApplicationsKind; }

EventOutcome DeleteEvent(EventRow& event) {
  const Row& former = event.Stored();
  const int employee = former.Int("ISKADRI");
  Db().Commit();
  UnitOfWork work;
  const HeldForEntry held = HoldForEntry(event.EnteredFor(), employee);
  RequireNotPaidWithClosedPay(former, held);
  // Before the row goes, in the delete's transaction: a refused delete takes it back.
  AuditEvent(event, "Dzēš");
  event.Delete();
  if (!IsOnlyRequested(former)) {
    FreeDays(former);
    if (former.As<EventKind>("ISIM") == EventKind::Vacation) RestoreVacationPeriod(former);
  }
  const bool set_back = SetBackWhenCalculated(held, employee);
  const EventOutcome outcome = OutcomeFor(held, employee);
  work.Commit();
  if (set_back) RereadCalculationRows();
  return outcome;
}

}  // namespace meldrux
