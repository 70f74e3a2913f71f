#pragma once

#include "events/event_row.h"

// What saving and deleting an event does, whoever enters it. Rights are the caller's to test.

namespace meldrux {

// Checks the event, works out its last day and its description, stores it, and brings the time
// sheets, the vacations it cuts and the working year into line. It does all of that or, when it
// throws, nothing: the row is then still being edited. A refusal is a FieldError.
// The imports of the state's files keep no audit rows, and save their events without one.
enum class EventAudit { Logged, Unlogged };
void SaveEvent(EventRow& event, EventAudit audit = EventAudit::Logged);

// Events of one kind belong to an outside application, and stay.
bool MayDeleteEvent(const Record& event);
// Gives back the days and the working year that the event took. The vacations that a recall or a
// sick leave has cut stay as they are.
void DeleteEvent(EventRow& event);

}  // namespace meldrux
