// The non-taxable minimum: what a month gives, and how much of that a run applies.

#include "payroll/calculation_steps.h"

namespace meldrux {
namespace {

// A disabled pensioner's minimum goes to his pension.
bool HasMinimum(const TDarb& darb) {
  if (!darb.has_tax_card || !darb.ir_neapl_min) return false;
  const Relief& disability = darb.relief_disability;
  const bool all_month = disability.amount != 0 && darb.neapl_min_cut == 0;
  return !darb.relief_flag || !(all_month || disability.stizm != 0);
}

// An interim run with no absence to pay, or a run after others have relieved the whole month.
bool HasNoDaysToRelieve(const TDarb& darb) {
  return darb.vudu_kal_dd == 0 && (!darb.month.IsSalaryRun() || darb.interim_days > 0);
}

void ShareWithOtherMonths(TDarb& darb) {
  const QDate next = AddMonths(darb.month.men_s, 1);
  darb.next_month_min_part = GetNeaplMin(darb, next) / next.daysInMonth() * darb.min_days_next;
  darb.cur_month_min_part = darb.base_neapl_min / darb.month.days * darb.min_days_cur;
}

double MinimumOfRun(const TDarb& darb) {
  if (darb.vudu_kal_dd == 0) return darb.relief_flag ? 0 : darb.month_neapl_min;
  return darb.month_neapl_min / darb.month.days * darb.vudu_kal_dd;
}

// Less the days with a pension and, in a part of the month, those outside employment.
double LessDaysWithoutIt(const TDarb& darb, double minimum) {
  const int lost_days = std::max(darb.not_employed_days - darb.unpaid_leave_days, 0);
  const float lost = darb.vudu_kal_dd > 0 ? minimum / darb.vudu_kal_dd * lost_days : 0;
  return std::max(minimum - minimum * darb.neapl_min_cut - lost, 0.0);
}

}  // namespace

double GetNeaplMin(const TDarb& darb, QDate month, int days_left_out) {
  const QDate left = darb.employee.Date("DAT_LIDZ");
  const Period employed = WholeMonth(month).Within(
      {darb.employee.Date("DAT_NO"), left.isValid() ? left : MonthEnd(month)});

  std::optional<float> minimum;
  for (const Row& relief : darb.events.Touching(WholeMonth(month), EventKind::Relief)) {
    if (!relief.Flag("YESNO4")) continue;
    const int days = std::max(EventPeriod(relief).Within(employed).Days() - days_left_out, 0);
    minimum = minimum.value_or(0) + relief.Double("NEAPL_MIN") * days / month.daysInMonth();
  }
  if (minimum) return RoundTo(*minimum, 2);
  return month >= kTaxReform ? 0 : darb.month.Rate("NEAPL_MIN");
}

void ApplyNeaplMin(TDarb& darb) {
  const bool has_minimum = HasMinimum(darb);
  const bool has_no_days = HasNoDaysToRelieve(darb);
  if (has_no_days) {
    for (Relief* relief : darb.Reliefs()) relief->amount = 0;
  }
  if (!has_minimum) return;
  if (darb.month.prop_min) ShareWithOtherMonths(darb);
  if (has_no_days) return;

  const double minimum = MinimumOfRun(darb);
  if (!darb.month.IsSalaryRun()) darb.neapl_min_stizm = minimum;
  if (darb.lines.NetTotal() != 0) darb.applied_neapl_min = LessDaysWithoutIt(darb, minimum);
}

}  // namespace meldrux
