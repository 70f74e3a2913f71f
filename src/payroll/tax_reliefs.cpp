// The reliefs for dependants, the repressed, the national resistance and disability.

#include "payroll/calculation_steps.h"

namespace meldrux {
namespace {

constexpr int kDisabilityGroups = 3;

// One relief event against the days of the employee's month.
class ReliefEvent {
 public:
  ReliefEvent(TDarb& darb, const Row& event)
      : darb_(darb),
        event_(event),
        valid_(EventPeriod(event)),
        month_days_(darb.month.days),
        valid_days_(valid_.Within(darb.month.Dates()).Days()),
        // Unpaid leave keeps the reliefs.
        lost_days_(darb.not_employed_days - darb.unpaid_leave_days),
        present_days_(darb.employed_days + darb.unpaid_leave_days),
        run_days_(darb.vudu_kal_dd) {}

  // An event gives one kind of relief, the first that it names.
  void Apply() {
    if (event_.Int("KODS") >= 1) return ForDependants();
    if (event_.Flag("YESNO")) return ForStatus(darb_.relief_repressed, "ATV_REP");
    if (event_.Flag("YESNO3")) return ForStatus(darb_.relief_national, "ATV_NAC");
    if (event_.Flag("YESNO1")) return ForDisability();
  }

 private:
  bool HasPension() const { return event_.Flag("YESNO2"); }
  bool CoversWholeMonth() const { return valid_days_ == month_days_ && lost_days_ <= 0; }
  int RelievedDays() const { return std::clamp(present_days_, 0, valid_days_); }
  double ForDays(double monthly, int days) const {
    return monthly / month_days_ * std::max(days, 0);
  }

  // The share of the month in which the employer held the tax card.
  double CalendarFactor() const {
    return std::clamp(1.0 * darb_.tax_card_days / month_days_, 0.0, 1.0);
  }

  void NoteOtherMonths(Relief& relief) const {
    const CalculationMonth& month = darb_.month;
    relief.prev_days = valid_.Within(WholeMonth(AddMonths(month.men_s, -1))).Days();
    relief.next_days =
        valid_.Within({month.men_b.addDays(1), AddMonths(month.men_b, 2).addDays(-1)}).Days();
  }

  void ForDependants() {
    Relief& relief = darb_.relief_dependants;
    NoteOtherMonths(relief);
    const double monthly = darb_.month.Rate("ATV_1APG") * event_.Int("KODS");
    darb_.dependants += event_.Int("KODS");
    relief.monthly += monthly;
    relief.amount += RoundTo(DependantsShare(monthly), 2);
  }

  double DependantsShare(double monthly) const {
    if (run_days_ != 0) {
      const int days = darb_.relief_dependants.stizm != 0 ? valid_days_ + run_days_ - month_days_
                                                          : std::min(run_days_, valid_days_);
      return ForDays(monthly, days - darb_.not_employed_days);
    }
    if (CoversWholeMonth()) return monthly;

    const Period& employment = darb_.employment;
    if (valid_.from == employment.from && employment.to <= valid_.to) {
      return monthly * CalendarFactor();
    }
    const int days_before =
        employment.Contains(valid_.from) ? employment.from.daysTo(valid_.from) : 0;
    return ForDays(monthly, std::min(valid_days_, present_days_ - days_before));
  }

  // The relief's days on which the employer also held the tax card.
  int RelievedWithCard() const {
    return std::min(RelievedDays(), valid_.Within(darb_.tax_card).Days());
  }

  // Nothing when the relief does not outlast the days of a run that has only a part of the month.
  // A status relief over part of the month is given only for the days with the tax card.
  std::optional<double> PersonalShare(double monthly, bool needs_card = false) const {
    if (run_days_ == 0) {
      if (CoversWholeMonth()) return RoundTo(monthly * CalendarFactor(), 2);
      return RoundTo(ForDays(monthly, needs_card ? RelievedWithCard() : RelievedDays()), 2);
    }
    if (valid_days_ <= run_days_) return std::nullopt;
    return ForDays(monthly, month_days_ - (valid_days_ - run_days_) - lost_days_);
  }

  // Of several events of one status, the last holds.
  void ForStatus(Relief& relief, const QString& column) {
    NoteOtherMonths(relief);
    relief.monthly = RoundTo(darb_.month.Rate(HasPension() ? column + "_PEN" : column), 2);
    relief.amount = PersonalShare(relief.monthly, /*needs_card=*/true).value_or(relief.amount);
  }

  void ForDisability() {
    Relief& relief = darb_.relief_disability;
    NoteOtherMonths(relief);
    darb_.relief_flag = HasPension();
    if (const int group = event_.Int("KODS1"); group >= 1 && group <= kDisabilityGroups) {
      const QString column = HasPension() ? "ATV_P_INV%1" : "ATV_INV%1";
      relief.monthly = RoundTo(darb_.month.Rate(column.arg(group)), 2);
    }
    relief.amount += PersonalShare(relief.monthly).value_or(0);
    // On those days the non-taxable minimum goes to the pension.
    if (HasPension() && run_days_ == 0 && !CoversWholeMonth()) {
      darb_.neapl_min_cut = ForDays(1, RelievedDays());
    }
  }

  TDarb& darb_;
  const Row& event_;
  const Period valid_;
  const int month_days_;
  const int valid_days_;
  const int lost_days_;
  const int present_days_;
  const int run_days_;
};

}  // namespace

void CalcReliefEvent(TDarb& darb, const Row& event) {
  if (darb.lines.NetTotal() == 0 || !EventPeriod(event).Overlaps(darb.month.Dates())) return;
  ReliefEvent(darb, event).Apply();
}

}  // namespace meldrux
