#include "core/data_module.h"
#include "events/absences.h"
#include "events/ui/event_forms.h"
#include "events/ui/paid_absence_dialog.h"
#include "reports/worktime/ui/launchers.h"

namespace meldrux {
namespace {

// The days of a sheet from which the sick pay's percentages may start.
Choices StartingDays() {
  constexpr int kLastStartingDay = 14;
  Choices days;
  for (int day = 1; day <= kLastStartingDay; ++day) days.emplace_back(QString::number(day), day);
  return days;
}

class TIzmSlimibasLapaForm : public PaidAbsenceDialog {
 public:
  explicit TIzmSlimibasLapaForm(QWidget* owner);

 private:
  void Load() override;

  bool IsSheetA() const { return event_.As<SickSheetKind>("KODS") == SickSheetKind::A; }
  void ShowKind();
  void Print();

  QWidget* payment_ = Panel(
      Form({{"Izmaksāt", HBox({payout_, already_paid_, Stretch()})},
            {"%-ti sākot ar dienu:", ComboBox("m_pCBoxPerStartFrom", "KODS5", StartingDays())}}));
};

TIzmSlimibasLapaForm::TIzmSlimibasLapaForm(QWidget* owner)
    : PaidAbsenceDialog(
          owner, "IzmSlimibasLapaForm", "Darba nespējas lapa",
          {.split = SplitSickDays,
           .days_title = "Slim. dienas",
           .earnings_box = "V_vuduDBE",
           .buttons = {
               Button({.name = "bPrintVidVudu", .text = "Drukāt", .icon = "document-print"})}}) {
  DbEdit* comment = Edit("Txt2DBEdit", "TXT2");
  comment->SetViewOnly(true);
  SetEditor(VBox({Form({{"Veids", ComboBox("VeidsCB", "KODS", SickSheetNames())},
                        {"Numurs", Edit("NumursDBEdit", "NUMURS")}}),
                  PeriodGroup("DBE"), payment_, Form({{"Komentārs:", comment}})}),
            {.document = DocumentUse::SickLeave, .panel = days_});

  OnChange({"KODS"}, [this] { ShowKind(); });
  On(days_->findChild<QPushButton*>("bPrintVidVudu"), &QPushButton::clicked, this,
     [this] { Print(); });
}

void TIzmSlimibasLapaForm::Load() {
  event_.Set("KODS", event_.Int("KODS"));
  if (event_.IsNull("KODS5")) event_.Set("KODS5", 1);
  PaidAbsenceDialog::Load();
  days_->SetEarningsCaption(AverageCaption());
  ShowKind();
}

void TIzmSlimibasLapaForm::ShowKind() {
  payment_->setVisible(IsSheetA());
  days_->SetPaidByEmployer(IsSheetA());
}

// A sheet A shows how its employer's days are paid; the others the average behind them.
void TIzmSlimibasLapaForm::Print() {
  if (IsSheetA()) return Atv_Slim_aprekins2_Load(this, event_, DocumentNumber());
  const QDate start = event_.Date("DAT_S");
  const QDate date = start < OpenMonth() ? MonthStart(start) : start;
  VidVuduPrintout_Load(this, event_.Employee(), date, EventPeriod(event_));
}

}  // namespace

EventDialog* IzmSlimibasLapaForm(QWidget* owner) {
  return SingleWindow<TIzmSlimibasLapaForm>(owner);
}

}  // namespace meldrux
