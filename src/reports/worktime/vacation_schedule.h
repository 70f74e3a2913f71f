#pragma once

#include <QDate>
#include <QString>
#include <bitset>
#include <vector>

#include "platform/db/record.h"

namespace meldrux {

// One employee's month on the vacation schedule.
struct VacationScheduleRow {
  QString name;  // First name and surname.
  QString personal_code;
  std::bitset<32> on_vacation;  // By day of the month, from 1.
};

// Regular annual vacations only, whatever their month or the state of a web request. `condition`
// limits `N_KADRI` as the employee list does, with its `values`; empty for everybody.
std::vector<VacationScheduleRow> ReadVacationSchedule(QDate month, const QString& condition = {},
                                                      const Params& values = {});

// "Atvaļinājumu grafiks par 2024.gada aprīli".
QString VacationScheduleTitle(QDate month);

}  // namespace meldrux
