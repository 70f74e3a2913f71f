#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

#include "core/selection.h"

namespace meldrux {

struct PayStructureRequest {
  QString year;       // As typed: the file repeats it.
  int agreement = 5;  // The kind of collective agreement, 0-5: rows 11-16.
  Selection selection;
};

// One employee of the survey, as he stands on 31 October and with his pay of the year. A sum is
// empty when he had no such line.
struct PayStructureEmployee {
  int key = 0;
  QString first_name;
  QString surname;
  int sex = 0;  // 2 a man, 1 a woman, 0 unknown
  QDate born;
  QString personal_code;
  QString education;
  QString profession_code;
  QString profession;
  std::optional<int> part_time;  // The schedule's flag as stored.
  double weekly_hours = 0;
  std::optional<int> contract;  // 1 open-ended, 2 fixed-term, 3 for a task, 4 apprentice
  QDate hired;
  QDate left;  // None while employed.
  int years_employed = 0;
  int archive_months = 0;      // of the year
  double months_with_pay = 0;  // of the year, less long absences: the paper's column 12

  std::optional<double> gross;
  std::optional<double> regular;
  std::optional<double> vacation_days;
  std::optional<double> october_regular;
  std::optional<double> october_overtime;
  std::optional<double> october_shifts;
  std::optional<double> october_hours;
  std::optional<double> october_overtime_hours;
  std::optional<double> october_sick_days;  // Only whether there are any is told.
};

// The annual pay-structure survey, worked out once for the file and both paper forms.
struct PayStructureSurvey {
  int year = 0;
  QString year_text;
  int agreement = 5;
  bool selected = false;                        // Row 23: the report covers part of the staff.
  int headcount = 0;                            // Rows 21D and 22: those selected.
  int all_staff = 0;                            // Row 24
  std::vector<PayStructureEmployee> employees;  // By surname, name and key.
};

PayStructureSurvey ComputePayStructureSurvey(const PayStructureRequest& request);

QByteArray PayStructureSurveyFile(const PayStructureSurvey& survey);

}  // namespace meldrux
