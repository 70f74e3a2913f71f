#pragma once

#include "core/worktime/average_earnings.h"
#include "payroll/calculation.h"

// What vacation pay and sick pay have in common.

namespace meldrux {

// When an absence is paid, by its `DAT_3`.
enum class AbsencePaid { AllNow, MonthByMonth, InAnotherMonth };
AbsencePaid WhenPaid(const TDarb& darb, const Row& absence);

// The working time that an absence replaced in one of its months: its own snapshot, or else that
// month's saved time sheet without the absence's marks. Empty when there is neither.
TimeSheet SheetBeforeAbsence(const TDarb& darb, const Row& absence, QDate month);
// What was entered as a month's plan; empty when nothing was.
TimeSheet EnteredPlan(const TDarb& darb, QDate month);

// An interim run relieves the days that it pays for, as far as the month has any left.
void CountInterimDays(TDarb& darb, int days);

}  // namespace meldrux
