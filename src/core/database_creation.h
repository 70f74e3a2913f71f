#pragma once

#include <QDate>
#include <QStringList>

#include "platform/db/database.h"

namespace meldrux {

// Makes a payroll database, a file or "host:file", that is open on the month of `open_month`.
// Throws an Error when that fails or the file exists; either way it leaves what was there before.
void CreatePayrollDatabase(const QString& path, QDate open_month);

// The scripts that make an empty database a payroll database, in the order they run.
QStringList PayrollSchemaScripts();

// Opens a database that holds only its starting rows on another month. Commits.
void SetFirstMonth(Database& database, QDate month);

}  // namespace meldrux
