#pragma once

#include <QDate>
#include <QString>

namespace meldrux {

struct CompanySize {
  QDate open_month;   // The month left open.
  int employees = 0;  // Hired before the first month, and employed throughout.
  int closed = 0;     // Months calculated and closed before the open one.
};

// Makes the database as the first start does, on the first of the months, and fills it with a
// made-up company: units, schedules, employees paid by the month and by the hour, reliefs, and in
// every month some vacations and sick leave. Each closed month is calculated and closed by the
// program's own code, as the accountant would. Writes without waiting for the disk, and leaves the
// file waiting for it from then on. Throws an Error when that fails.
void MakeCompany(const QString& path, const CompanySize& size);

// Connects the data module to the file as the administrator, with the clock on the 20th of its
// open month. With `forced_writes` every commit waits for the disk, as it does for the program.
void OpenCompany(const QString& path, bool forced_writes = true);

}  // namespace meldrux
