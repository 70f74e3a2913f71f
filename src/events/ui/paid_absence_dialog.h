#pragma once

#include "events/ui/days_panel.h"
#include "events/ui/event_dialog.h"

namespace meldrux {

// What the forms of vacations, sick-leave sheets and trips share: the month of payment and the days
// panel, both of which follow the period.
class PaidAbsenceDialog : public EventDialog {
 protected:
  PaidAbsenceDialog(QWidget* owner, const QString& name, const QString& title,
                    const DaysPanel::Kind& days);

  // The box for `TXT2`, of a form that asks for a first day and a number of days.
  DbEdit* DayCountBox();
  // Whether `DAT_B` now follows from those two.
  virtual bool CountsDays() const { return false; }

  bool HasHourlyAverage() const;
  QString AverageCaption() const;

  void Load() override;
  void FollowPeriod();

  DaysPanel* days_;
  DbComboBox* payout_;
  DbCheckBox* already_paid_;

 private:
  void FillPeriodMonthList();
};

}  // namespace meldrux
