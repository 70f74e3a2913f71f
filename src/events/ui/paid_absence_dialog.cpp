#include "events/ui/paid_absence_dialog.h"

#include <QRegularExpressionValidator>

#include "core/worktime/employee_work_time.h"
#include "events/absences.h"

namespace meldrux {

PaidAbsenceDialog::PaidAbsenceDialog(QWidget* owner, const QString& name, const QString& title,
                                     const DaysPanel::Kind& days)
    : EventDialog(owner, name, title),
      days_(new DaysPanel(event_, days)),
      payout_(ComboBox("IzmaksatComboBox", "DAT_3")),
      already_paid_(CheckBox("JauDBCheckBox", "YESNO", "Jau izmaksāts")) {
  OnChange({"DAT_S", "DAT_B", "TXT2"}, [this] { FollowPeriod(); });
}

DbEdit* PaidAbsenceDialog::DayCountBox() {
  DbEdit* box = Edit("m_pMEdDays", "TXT2");
  box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), box));
  box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  box->SetWidth(5);
  return box;
}

bool PaidAbsenceDialog::HasHourlyAverage() const {
  return GetDgrSt(event_.Employee()) == AverageKind::Hourly;
}

QString PaidAbsenceDialog::AverageCaption() const {
  return HasHourlyAverage() ? "Vidējā izpeļņa stundā:" : "Vidējā izpeļņa dienā:";
}

void PaidAbsenceDialog::Load() {
  DefaultPayoutMonth(event_);
  FillPeriodMonthList();
  days_->Close();
  days_->SetEarningsEnabled(!IsViewOnly());
}

void PaidAbsenceDialog::FollowPeriod() {
  if (const int days = event_.Text("TXT2").toInt(); CountsDays() && days > 0) {
    event_.Set("DAT_B", event_.Date("DAT_S").addDays(days - 1));
  }
  FillPeriodMonthList();
  days_->Close();
}

// The month that the event names is always listed, so that the user sees when it would be paid.
void PaidAbsenceDialog::FillPeriodMonthList() {
  std::vector<QDate> months = PayoutMonths(EventPeriod(event_));
  if (const QDate chosen = event_.Date("DAT_3"); chosen.isValid() && chosen != kPaidMonthByMonth) {
    std::erase(months, MonthStart(chosen));
    months.insert(std::ranges::lower_bound(months, chosen), chosen);
  }
  months.push_back(kPaidMonthByMonth);
  Choices choices;
  for (const QDate month : months) choices.emplace_back(PayoutMonthText(month), month);
  payout_->SetChoices(choices);
}

}  // namespace meldrux
