#pragma once

#include <QString>

namespace meldrux {

// One column of the row with that key; empty when there is no such row.
QString GetFieldText(const QString& table, const QString& column, int key);

// The employee's first name and surname, as messages and lists name him; empty ones for no row.
QString EmployeeName(int iskadri);

// The programs connected to the database, this one among them; 0 when the settings say not to
// count. Commits what is pending.
int CountDbConnections();

// The personnel number after the highest in use.
int NextTabNumber();

}  // namespace meldrux
