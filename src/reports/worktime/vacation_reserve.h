#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "core/selection.h"

// The unused vacation of a month: the balances that the calculation stored, and the reserve worked
// out anew at the month's end with the employer's contribution on it.

namespace meldrux {

struct StoredVacationBalance {
  QString name;  // First name and surname.
  double days_at_start = 0;
  double reserve_at_start = 0;
  double contribution_at_start = 0;
  double days_at_end = 0;
};

struct VacationReserveRow {
  int unit = 0;
  QString unit_name;
  QString name;
  double days_at_start = 0;
  double days_at_end = 0;
  double days_taken = 0;  // Paid as vacation in the month.
  double average = 0;     // A day's, as the calculation takes it for the reserve.
  double reserve = 0;
  double contribution = 0;
  double total = 0;
};

// Of the open month, or of a closed one from its archive, for the chosen employees.
std::vector<StoredVacationBalance> ReadStoredVacationBalances(QDate month,
                                                              const Selection& selection);
// Only those with pay lines in the month, by unit.
std::vector<VacationReserveRow> ReadVacationReserve(QDate month, const Selection& selection);

// "Neizmantotie atvaļinājumi (2024. g. aprīlis)".
QString VacationReserveTitle(QDate month);

}  // namespace meldrux
