#pragma once

#include "core/currency.h"
#include "platform/printing/printout.h"
#include "reports/worktime/work_time_table.h"

namespace meldrux {

// The layouts of the accounting table, in the order the dialog offers them.
enum class ScheduleForm { Plain = 0, WithSum = 1, Counts = 2, Compact = 3 };

struct ScheduleRequest {
  QDate month;
  ScheduleForm form = ScheduleForm::Plain;
  bool signatures = true;  // A column for each employee's signature, in the plain layout.
  QString units;           // The chosen units, under the title.
  Currency currency = Currency::Euro;
};

// A row an employee under his unit's heading, a cell a day, and what the layout adds.
Printout SchedulePrintout(const ScheduleRequest& request, std::vector<WorkTimeRow> rows);

}  // namespace meldrux
