#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace meldrux {

// A line of the month's list of sick-leave sheets: an employee with one of his sheets A and one of
// his sheets B that touch the month. What an employee's later lines would repeat is left to his
// first line.
struct SickLeaveLine {
  int number = 0;  // Counted from 1.
  int employee = 0;
  QString name;  // First name and surname.
  QString tab_nr;
  QDate a_from, a_to;
  // The month's sick days and gross sick pay, of his first line only.
  std::optional<double> days, amount;
  QDate b_from, b_to;
  // The working days that sheet B covers in the month, when it has both dates.
  std::optional<int> b_days;
  // Whether this line repeats his sheet B of the line before.
  bool b_repeated = false;
  // The values as they stand, for the spreadsheet, which repeats them.
  double all_days = 0, all_amount = 0;
};

std::vector<SickLeaveLine> ReadSickLeaveLines(QDate month);

// The ';'-separated file: one line a row, in Windows-1257, each ending in CR LF.
QByteArray SickLeaveFile(const std::vector<SickLeaveLine>& lines);

}  // namespace meldrux
