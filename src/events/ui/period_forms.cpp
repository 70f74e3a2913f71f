// The events that are little more than a period.

#include "events/absences.h"
#include "events/money_events.h"
#include "events/ui/event_forms.h"

namespace meldrux {
namespace {

class TIzmStrukturvienibasMaina : public EventDialog {
 public:
  explicit TIzmStrukturvienibasMaina(QWidget* owner)
      : EventDialog(owner, "IzmStrukturvienibasMaina",
                    "Darbinieka nosūtīšana uz citu struktūrvienību") {
    auto* unit = new DbLookup(event_, "KODS", "SELECT ISN, STRV_NOS FROM N_STRV ORDER BY STRV_NOS");
    unit->setMinimumContentsLength(36);
    SetEditor(VBox(
        {PeriodGroup("DTP"), Form({{"Struktūrvienība", Renamed("DBLookupComboBox1", unit)}})}));
  }
};

class TIzmAttaisnotiKav : public EventDialog {
 public:
  explicit TIzmAttaisnotiKav(QWidget* owner)
      : EventDialog(owner, "IzmAttaisnotiKav", "Attaisnotie kavējumi") {
    SetEditor(VBox({PeriodGroup("DTP"),
                    Form({{"Veids", ComboBox("VeidsCB", "KODS1", AbsenceReasonNames())}})}));
  }

 private:
  void Load() override {
    if (NameOfValue(AbsenceReasonNames(), event_.Int("KODS1")).isEmpty()) {
      event_.Set("KODS1", AbsenceReasonNames().front().value);
    }
  }
};

class TIzmAtsauksanaNoAtval : public EventDialog {
 public:
  explicit TIzmAtsauksanaNoAtval(QWidget* owner)
      : EventDialog(owner, "IzmAtsauksanaNoAtval", "Atsaukšana no atvaļinājuma") {
    SetEditor(PeriodGroup("DTP"));
  }
};

}  // namespace

EventDialog* IzmStrukturvienibasMaina(QWidget* owner) {
  return SingleWindow<TIzmStrukturvienibasMaina>(owner);
}
EventDialog* IzmAttaisnotiKav(QWidget* owner) { return SingleWindow<TIzmAttaisnotiKav>(owner); }
EventDialog* IzmAtsauksanaNoAtval(QWidget* owner) {
  return SingleWindow<TIzmAtsauksanaNoAtval>(owner);
}

}  // namespace meldrux
