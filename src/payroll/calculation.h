#pragma once

#include <QStringList>
#include <array>

#include "core/worktime/employee_work_time.h"
#include "events/absence_split.h"
#include "payroll/calculation_month.h"
#include "payroll/closed_lines.h"
#include "payroll/employee_events.h"
#include "platform/formats/latvian.h"

namespace meldrux {

// `N_KADRI.AGREEMENT_TYPE`.
enum class AgreementKind { Employment = 0, Services = 1, Royalties = 2 };

// One kind of income-tax relief.
struct Relief {
  double monthly = 0;  // What a whole month gives.
  double amount = 0;   // What this calculation applies.
  // What went to interim payments: in an interim run its own share, in the salary run all of
  // theirs.
  double stizm = 0;
  // The days on which it also holds in the month before, and after this month.
  int prev_days = 0;
  int next_days = 0;
};

// The part of a month that was worked in one structural unit.
struct UnitSegment {
  int isstrv = 0;
  float hours = 0;
  int days = 0;
};

// One employee's month while it is calculated. The steps in calculation_steps.h fill it, each
// reading what those before it have left. It serves one employee and is then thrown away.
struct TDarb {
  TDarb(const CalculationMonth& month, WorkCalendar& calendar, int iskadri)
      : month(month), iskadri(iskadri), work_time(calendar, iskadri) {}

  // Adds a line unless its amount is 0.
  void Add(const QString& sifrs, const TSumma& line) {
    if (line.summa != 0) lines.Add(month.codes.Named(sifrs), line);
  }
  // Something for the accountant to look into, which does not stop the calculation.
  void Notify(const QString& notice) {
    if (!notices.contains(notice)) notices << notice;
  }

  const WorkSchedule& Schedule() { return work_time.Schedule(); }
  bool AveragesByHour() { return Schedule().average_kind == AverageKind::Hourly; }
  // The hours of an average day.
  double AvgSt();
  // Whether paid absences are worth his average earnings rather than his own rate.
  bool AbsencesAtAverage() {
    return Schedule().row.As<AbsencePay>("ATT_VEIDS") == AbsencePay::AverageEarnings;
  }

  double ContributionOn(double base) const { return RoundTo(base * sn_rate / 100, 2); }

  // In the order in which pay absorbs them.
  std::array<Relief*, 4> Reliefs() {
    return {&relief_dependants, &relief_repressed, &relief_national, &relief_disability};
  }
  std::array<const Relief*, 4> Reliefs() const {
    return {&relief_dependants, &relief_repressed, &relief_national, &relief_disability};
  }
  // The minimum and all reliefs.
  double AppliedReliefs() const;

  // Days that are not paid here count as days outside employment.
  void ExcludeUnpaidDays(int days);
  // On days that the state pays, it also holds the tax card.
  void ExcludeStatePaidDays(int days);

  const CalculationMonth& month;
  const int iskadri;
  EmployeeWorkTime work_time;
  TSummList lines;
  QStringList notices;

  // The employee.
  Row employee;  // His row of `N_KADRI`.
  EmployeeEvents events;
  ClosedLines closed;  // This year's, and those of the last six months.
  int isstrv = 0;
  bool tl = false;  // Paid by the hour.
  bool has_tax_card = false;
  bool ir_neapl_min = false;
  bool nav_sn = false;  // Not insured.
  bool royalty_agreement = false;
  int aut_izd_norma = 0;
  double sn_rate = 0;
  double employer_rate = 0;
  QDate date_of_15;
  bool turns_15 = false;  // Paid by the hour, and insured from a day of this month.

  // The month's calendar days.
  Period employment;
  int employed_days = 0;
  int not_employed_days = 0;
  Period tax_card;  // The days of the employment on which the employer held the tax card.
  int tax_card_days = 0;
  int no_tax_card_days = 0;
  int unjustified_absence_days = 0;
  int unpaid_leave_days = 0;
  int leave_excluded_days = 0;  // Of child care and pregnancy leave.
  int sick_excluded_days = 0;
  // Days of this month that were paid in another, and of the next that are paid now.
  int min_days_cur = 0;
  int min_days_next = 0;
  // Days that closed interim runs have relieved.
  int interim_days = 0;
  // The days to relieve when they are not the whole month: an interim run's own, or in the salary
  // run those that interim runs have left.
  int vudu_kal_dd = 0;

  // Working time.
  TimeSheet schedule_tabele;  // The plan within his employment.
  // His own unit first, then each that he was posted to; empty without postings.
  std::vector<UnitSegment> segments;
  float segment_total_hours = 0;
  int planned_days = 0;
  double planned_hours = 0;
  int worked_days = 0;
  double worked_hours = 0;
  int workday_count = 0;
  int paid_holiday_days = 0;
  double night_hours = 0;
  double holiday_hours = 0;
  double overtime_hours = 0;
  // What of it falls after a change of salary.
  double new_vudu_days = 0;
  double new_vudu_hours = 0;
  double new_vudu_holiday_hours = 0;

  // Pay.
  double night_pay = 0;
  double holiday_hours_pay = 0;
  double overtime_pay = 0;
  float earned_since_15 = 0;
  double neapl_ien_month = 0;  // Paid free of tax so far.
  double vacation_days_taken = 0;
  double vacation_days_booked = 0;  // Taken by closed interim runs.

  // The non-taxable minimum.
  double base_neapl_min = 0;
  double month_neapl_min = 0;  // Without the days that the state pays.
  double applied_neapl_min = 0;
  double neapl_min_stizm = 0;  // As Relief::stizm.
  double neapl_min_cut = 0;    // The share of the month in which a pension has it.
  // Its shares on `min_days_cur` and `min_days_next`.
  double cur_month_min_part = 0;
  double next_month_min_part = 0;

  // Reliefs.
  Relief relief_dependants;
  Relief relief_repressed;
  Relief relief_national;
  Relief relief_disability;
  int dependants = 0;
  bool relief_flag = false;  // Disabled, with a pension.
  double relief_extra = 0;   // An author's expenses.

  // Contributions.
  double sn_total = 0;
  double sn_base_total = 0;
};

// Calculates an employee and stores the result; does not commit. Does nothing when he is calculated
// already.
void CalculateEmployee(TDarb& darb);

}  // namespace meldrux
