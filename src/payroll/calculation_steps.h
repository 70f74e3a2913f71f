#pragma once

#include "payroll/calculation.h"
#include "payroll/unit_shares.h"

// The steps of one employee's calculation in their order, under the files that hold them.

namespace meldrux {

// The working day of whoever has no time sheet to say otherwise.
inline constexpr int kUsualDayHours = 8;

// `N_DGR.VIRSST_APR_VEIDS`.
enum class OvertimePricing { SalaryRate = 0, WeeklyHours = 1, AverageMonth = 2 };
inline OvertimePricing OvertimePricingOf(const WorkSchedule& schedule) {
  return schedule.row.As<OvertimePricing>("VIRSST_APR_VEIDS");
}

// A month of everybody's ordinary working days.
inline TimeSheet ReferenceSheet(TDarb& darb, QDate month) {
  return {.days = darb.work_time.Calendar().GetDgrTabele(kReferenceSchedule, month)};
}

// employee_load.cpp
void LoadEmployee(TDarb& darb);
void LoadEvents(TDarb& darb);

// overtime.cpp: at the end of an accounting period, writes its overtime into the time sheet.
void PrepareEvents(TDarb& darb);

// month_time.cpp
void ReadTimesheet(TDarb& darb);
// The part of a full working time that a schedule stands for.
double WorkloadOf(const WorkSchedule& schedule);

// base_pay.cpp
void CalcBasePay(TDarb& darb);

// event_accruals.cpp, which hands absences and reliefs on.
void CalcEventAccruals(TDarb& darb, const Row& event);
// gross_from_net.cpp
double GrossFromNet(TDarb& darb, double net);
// vacation_pay.cpp: also business trips and justified absences.
void PayVacationEvent(TDarb& darb, const Row& event);
// sick_pay.cpp
void PaySickLeaveSheet(TDarb& darb, const Row& sheet);
// tax_reliefs.cpp
void CalcReliefEvent(TDarb& darb, const Row& event);

// non_taxable_minimum.cpp
double GetNeaplMin(const TDarb& darb, QDate month, int days_left_out = 0);
void ApplyNeaplMin(TDarb& darb);

// social_contributions.cpp
void CalcSocialContributions(TDarb& darb);

// income_tax.cpp, with other_months_tax.cpp
void CalcIncomeTax(TDarb& darb);

// deductions.cpp
void CalcDeductions(TDarb& darb, const Row& event);

// results.cpp
void WriteResults(TDarb& darb);

// unit_shares.cpp: over the units that he was posted to, by the hours worked in each.
std::vector<TSumma> SpreadOverSegments(TDarb& darb, const TSumma& line);
// Books a contribution or a tax, over the units that bear the pay of its month.
void WithholdOverUnits(TDarb& darb, const QString& sifrs, TSumma line);

}  // namespace meldrux
