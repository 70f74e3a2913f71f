#pragma once

#include <QDate>

namespace meldrux {

// Throws while somebody else is connected, whose work a change of month would pull from under him.
// Ask outside a UnitOfWork: a transaction goes on seeing the connections that it saw first.
void RequireSoleUser();

// Within the present transaction, which should be new, before the service rewrites what the open
// month holds: holds the month until the transaction ends. Throws an Error for the user, and
// nothing is to be written, while another user calculates or closes the month, or once the open
// month is no longer `started_for`, the one that the settings were read with.
void HoldMonthStartedFor(QDate started_for);

// Opens another month without closing this one, the settings having been read with the open month
// `from`: the employees' statuses and figures, the events that reach into it and the rates follow.
// All or nothing; refused as above.
void ChangeOpenMonth(QDate month, QDate from);

}  // namespace meldrux
