#pragma once

#include <QDate>

namespace meldrux {

// Throws while somebody else is connected, whose work a change of month would pull from under him.
// Ask outside a UnitOfWork: a transaction goes on seeing the connections that it saw first.
void RequireSoleUser();

// Opens another month without closing this one: the employees' statuses and figures, the events
// that reach into it and the rates follow. All or nothing.
void ChangeOpenMonth(QDate month);

}  // namespace meldrux
