#include "events/ui/event_forms.h"
#include "events/ui/paid_absence_dialog.h"

namespace meldrux {
namespace {

class TIzmKomandejumsForm : public PaidAbsenceDialog {
 public:
  explicit TIzmKomandejumsForm(QWidget* owner)
      : PaidAbsenceDialog(owner, "IzmKomandejumsForm", "Komandējums",
                          {.split = SplitTripDays,
                           .days_title = "Komand. dienas",
                           .days_mask = "0.00",
                           .earnings_box = "Vid_vuduDBEdit"}) {
    first_control_ = Edit("Dat_sDBE", "DAT_S");
    SetEditor(VBox({Group(" Periods ", HBox({Form({{"No", first_control_}}),
                                             Form({{"Dienas", DayCountBox()}}), Stretch()})),
                    HBox({Form({{"Izmaksāt", payout_}}), already_paid_,
                          CheckBox("NeapmDBCheckBox", "YESNO1", "Netiek apmaksāts"), Stretch()})}),
              {.document = DocumentUse::BusinessTrip, .panel = days_});
  }

 private:
  bool CountsDays() const override { return true; }

  void Load() override {
    PaidAbsenceDialog::Load();
    days_->SetEarningsCaption(HasHourlyAverage() ? "Komandējuma nauda stundā:"
                                                 : "Komandējuma nauda dienā:");
  }
};

}  // namespace

EventDialog* IzmKomandejumsForm(QWidget* owner) { return SingleWindow<TIzmKomandejumsForm>(owner); }

}  // namespace meldrux
