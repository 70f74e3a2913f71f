// The employee's share of the state social insurance contributions.

#include "core/months.h"
#include "payroll/calculation_steps.h"

namespace meldrux {
namespace {

double YearSocBase(const TDarb& darb) {
  return darb.closed.OfYear(darb.month.men_s.year()).Insured(kAnyMonth);
}

// What is earned above the year's ceiling goes over to the replacement of its pay code. A code
// without one goes on bearing contributions.
void ApplySocCeiling(TDarb& darb) {
  double room = darb.month.ienak_limit - YearSocBase(darb);
  if (darb.lines.Insured(kAnyMonth) <= room) return;

  const bool already_above = room <= 0;
  std::vector<TSumma> remainders;
  for (TSumma& line : darb.lines) {
    if (!line.code->soc_nod) continue;
    if (!already_above && line.summa <= room) {
      room -= line.summa;
      continue;
    }
    const PayCodeTerms* related = darb.month.codes.RelatedTo(*line.code);
    const PayCodeTerms* above = related ? related : line.code;
    if (room > 0) {
      remainders.push_back(
          {.summa = RoundTo(line.summa - room, 2), .men = line.men, .code = above});
      line.summa = room;
      room = 0;
    } else {
      line.code = above;
    }
  }
  for (const TSumma& remainder : remainders) {
    if (remainder.summa != 0) darb.lines.Add(*remainder.code, remainder);
  }
}

void Withhold(TDarb& darb, int men, double contribution) {
  WithholdOverUnits(darb, pay_code::kContribution, {.summa = contribution, .men = men});
  darb.sn_total += contribution;
}

void ChargeBase(TDarb& darb, int men, double base) {
  darb.sn_base_total += base;
  Withhold(darb, men, darb.ContributionOn(base));
}

// Insurance begins on the 15th birthday; in that month it is due by calendar days.
void ChargeMonthByAge(TDarb& darb, int men) {
  const double base = darb.lines.Insured(men);
  const QDate first = AddMonths(darb.month.men_s, men);
  if (darb.date_of_15.isNull() || darb.date_of_15 < first) return ChargeBase(darb, men, base);

  const int days = first.daysInMonth();
  const int insured_days = std::max<int>(days - first.daysTo(darb.date_of_15), 0);
  darb.sn_base_total += base;
  darb.earned_since_15 += base / days * insured_days;
  Withhold(darb, men, darb.ContributionOn(base) / days * insured_days);
}

}  // namespace

void CalcSocialContributions(TDarb& darb) {
  ApplySocCeiling(darb);
  for (const int men : darb.lines.EarlierMonths()) ChargeBase(darb, men, darb.lines.Insured(men));

  if (darb.turns_15) {
    Withhold(darb, 0, darb.ContributionOn(darb.earned_since_15));
  } else if (darb.month.sn_parr) {
    for (int men = 0; men <= kLastMonthAhead; ++men) ChargeMonthByAge(darb, men);
  } else {
    // Pay for later months waits for them, as this month's has waited.
    const TSummList carried = darb.closed.BookedFor(darb.month.men_s, kLastMonthAhead);
    ChargeBase(darb, 0, carried.Insured(0) + darb.lines.Insured(0));
  }
}

}  // namespace meldrux
