#pragma once

#include <QByteArray>
#include <array>
#include <optional>

#include "core/selection.h"

namespace meldrux {

struct LabourSurveyRequest {
  int year = 0;
  int quarter = 1;  // 1 to 4
  Selection selection;
};

// A figure of the survey for all employees and for those on part time. Full time is the
// difference, which may come out negative.
struct SplitFigure {
  int total = 0;
  int part_time = 0;

  int FullTime() const { return total - part_time; }
  SplitFigure& operator+=(const SplitFigure& other) {
    total += other.total;
    part_time += other.part_time;
    return *this;
  }
};

using MonthFigures = std::array<SplitFigure, 3>;

// The quarterly labour survey, worked out once from the quarter's closed months for the file and
// the paper form alike. Counts and hours are whole numbers, money whole euros; the months are the
// quarter's first, second and third.
struct LabourSurvey {
  int year = 0;
  int quarter = 1;
  std::array<QDate, 3> month_starts;
  std::array<QDate, 3> month_ends;
  QDate first_working_day;  // of the quarter
  QDate last_working_day;

  // Employees under an employment contract.
  int on_first_day = 0;   // 1110
  int on_last_day = 0;    // 1140
  int main_job = 0;       // 1141: the employer keeps the tax booklet
  int second_job = 0;     // the paper's 1142: those without a booklet
  int child_care = 0;     // 1144: women's child-care leave documents on the last day
  int non_residents = 0;  // 1145

  MonthFigures hours_worked;      // 1310-1330
  MonthFigures hours_not_worked;  // 1340-1360: paid vacation and sick leave
  // 1410-1430. The file counts those paid with the employer's contribution, the paper those with
  // a positive line of it.
  MonthFigures paid;
  MonthFigures paid_on_paper;
  MonthFigures gross;        // 1440-1460
  int regular = 0;           // 1471
  int vacation = 0;          // with `unworked` in 1473
  int unworked = 0;          // idle time and other days paid but not worked
  int sick_pay = 0;          // 1477
  int net = 0;               // 1480
  int non_resident_pay = 0;  // 1490

  // Employees hired or leaving within the month, and their hours.
  MonthFigures part_month_people;  // 1510-1530
  MonthFigures part_month_hours;   // 1540-1560

  // Only for the first quarter.
  struct Women {
    SplitFigure hours_worked;      // 1610
    SplitFigure hours_not_worked;  // 1620
    MonthFigures paid;             // 1630-1650
    SplitFigure gross;             // 1660
  };
  std::optional<Women> women;

  // Contractors for services: 2140.
  std::array<int, 3> contractors{};
  int contractor_pay = 0;

  int pension_schemes = 0;  // 330
  int benefits = 0;         // 340
  int severance = 0;        // 350

  // 401-410 by the occupation group's key 1-10; 400 is their sum.
  std::array<int, 11> occupied_jobs{};

  SplitFigure QuarterGross() const;  // 1470
  int SecondJobInFile() const { return on_last_day - main_job; }
  int Irregular() const;  // 1474, what is left of the gross
  int OccupiedJobs() const;
};

LabourSurvey ComputeLabourSurvey(const LabourSurveyRequest& request);

// The bureau's survey XML, its cells in the order of the form.
QByteArray LabourSurveyFile(const LabourSurvey& survey);

}  // namespace meldrux
