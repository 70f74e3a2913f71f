#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace meldrux {

// Whom the overtime reports list, in the order the dialog offers them.
enum class OvertimeChoice {
  All = 0,         // Whose overtime period holds the month's first day.
  PeriodEnds = 1,  // Whose overtime period ends in the month.
  Calculated = 2,  // Who have overtime pay lines in the month.
};

struct OvertimeRow {
  QString first_name;
  QString surname;
  QString personal_code;
  QDate period_from;
  QDate period_to;
  QDate hired;
  double hours = 0;  // The month's overtime, in the expanded form only.
  double amount = 0;
};

// "01.01.2024 - 30.04.2024"; empty when either date is missing.
QString OvertimePeriodText(const OvertimeRow& row);

// The month's employees, open or closed, as the summary form lists them: by calculated overtime one
// row a pay line, otherwise one an employee.
std::vector<OvertimeRow> ReadOvertimeSummary(QDate month, OvertimeChoice choice);
// One row an employee with the month's overtime hours and amount. By the period, only those with
// any pay line in the month are listed.
std::vector<OvertimeRow> ReadOvertimeExpanded(QDate month, OvertimeChoice choice);

}  // namespace meldrux
