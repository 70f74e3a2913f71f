#pragma once

#include "core/calculation_state.h"
#include "events/absence_snapshot.h"
#include "events/event_row.h"
#include "events/vacation_cutter.h"

// What saving and deleting an event does, whoever enters it. Rights are the caller's to test.

namespace meldrux {

// What saving or deleting an event left of the employee's pay of the month.
struct EventOutcome {
  // His pay of the month had been closed: it is not worked out again, and so what was saved or
  // deleted does not change it.
  bool pay_closed = false;
  QDate month;
  QString employee_name;

  // What the user is to be told; empty when his pay was open.
  QString Notice() const;
};

// A payment or a deduction for an employee whose pay of the month is closed would never be paid in
// that month: nothing of it was written. The message asks whether to save it for the next month.
class PayClosedForEntry : public Error {
 public:
  PayClosedForEntry(const QString& employee_name, QDate month);
};

// A payment or a deduction that his closed pay of the month holds was paid, or withheld, as it is
// stored: it is neither changed nor deleted, and nothing is written. The message says that a
// correction is entered as a new one.
class PaidWithClosedPay : public Error {
 public:
  PaidWithClosedPay(EventKind kind, const QString& employee_name, QDate month);
};

// Checks the event, works out its last day and its description, stores it, and brings the time
// sheets, the vacations it cuts and the working year into line. It does all of that or, when it
// throws, nothing: the row is then still being edited. A refusal is a FieldError, thrown before
// anything is written.
//
// Before anything is written it holds the month and the employee (see HoldMonthForEntry and
// HoldEmployeeForEntry): it throws MonthClosedForEntry when another user has closed the month that
// the event was entered for, EmployeeBeingCalculated while another user's run keeps him, and
// PaidWithClosedPay for a change of a payment or a deduction that his closed pay holds, and
// PayClosedForEntry for one that his closed pay of the month would not pay, unless `closed_pay`
// lets it go to the next month.
// The imports of the state's files keep no audit rows, and save their events without one.
enum class EventAudit { Logged, Unlogged };
enum class ClosedPay { Refuse, SaveForNextMonth };
EventOutcome SaveEvent(EventRow& event, EventAudit audit = EventAudit::Logged,
                       ClosedPay closed_pay = ClosedPay::Refuse);

// What an import's transaction holds already when it saves an event: the open month, held for the
// month that the file was started in (see HoldMonthForEntry), and the employee, held with his
// status as it stood (see HoldEmployeeForEntry). Both are taken before the savepoint that a refused
// record goes back to, so that its rollback keeps them; the save keeps the status as it leaves him.
struct HeldForEntry {
  QDate month;
  CalculationStatus employee = CalculationStatus::NotCalculated;
  // What his events' saves read of him that cannot change while he and the month are held, read
  // once for all of them.
  ClosedMonthSheets closed_sheets;
  VacationPeriods vacations;
};
// What takes an import's event back when its save fails.
enum class SaveUnit {
  // A unit of its own: the save is all or nothing by itself.
  Own,
  // The unit of work that the import has begun, for a record or for the whole file, and abandons
  // when the save throws anything but a refusal: a FieldError is thrown before anything is
  // written. Then the save needs no unit of its own.
  Callers,
};
// SaveEvent within an import, which holds the month and the employee once for many of his events:
// the save takes neither again.
EventOutcome SaveEvent(EventRow& event, HeldForEntry& held, SaveUnit unit = SaveUnit::Own,
                       EventAudit audit = EventAudit::Unlogged,
                       ClosedPay closed_pay = ClosedPay::Refuse);

// Events of one kind belong to an outside application, and stay.
bool MayDeleteEvent(const Record& event);
// Gives back the days and the working year that the event took. The vacations that a recall or a
// sick leave has cut stay as they are. Holds the month and the employee first, as SaveEvent does,
// and throws PaidWithClosedPay as it does.
EventOutcome DeleteEvent(EventRow& event);

}  // namespace meldrux
