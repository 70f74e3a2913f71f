#pragma once

#include "core/event_kind.h"
#include "core/period.h"
#include "platform/db/data_set.h"

namespace meldrux {

// `DAT_3` of an absence whose days are each paid in their own month.
inline const QDate kPaidMonthByMonth(1900, 1, 1);

// One row of `A_IZM` while it is entered or changed. SaveEvent and DeleteEvent write it.
class EventRow : public DataSet {
 public:
  EventRow();

  // A new event that lasts the whole of the open month.
  void Start(EventKind kind, int employee);
  // A stored event, as it is now and ready to be changed; false when there is none. `listed_for`
  // is the month of the list that the user chose it from, when he chose it from one.
  bool Take(int key, QDate listed_for = {});

  EventKind Kind() const { return As<EventKind>("ISIM"); }
  int Employee() const { return Int("ISKADRI"); }
  // As it was taken; no row for a new event.
  const Row& Stored() const { return stored_; }
  // The month that the user entered it for: the open month as the program knew it when the form
  // started a new event, or that of a stored one as he read it. A save after another user has
  // closed that month writes nothing.
  QDate EnteredFor() const { return entered_for_; }

  // Too long a description is cut, not refused.
  void SetDescription(const QString& text) { Set("IZM_TEXT", FitDescription(text)); }
  static QString FitDescription(const QString& text);

 private:
  void ReadByKey(int key);

  Row stored_;
  QDate entered_for_;
};

// The events of the open month that the register lists for the employee `:isn`. Vacations and
// deductions that have only been asked for over the web are not among them.
QString EventListSql();
// The kind of such an event; nothing when the employee's list lacks it.
std::optional<EventKind> ListedEventKind(int event, int employee);

inline Period EventPeriod(const Record& event) {
  return {event.Date("DAT_S"), event.Date("DAT_B")};
}
// Whether it has both dates and at least one day.
inline bool HasDays(const Period& period) { return period.from.isValid() && !period.IsEmpty(); }
// "01.06.2024-30.06.2024".
QString EventPeriodText(const Record& event);

// These throw a FieldError.
void RequireEventDate(const EventRow& event, const QString& field);
void RequireEventPeriod(const EventRow& event);
void RequireOrderedPeriod(const EventRow& event);

// Writes the audit row: "Labo", "Izlabo", "Pievieno" or "Dzēš".
void AuditEvent(const EventRow& event, const QString& action);

}  // namespace meldrux
