// What is withheld from the pay: by a deduction code, under an outside order, or as a debt.

#include "events/money_events.h"
#include "events/ui/event_forms.h"
#include "events/ui/pay_code_dialog.h"

namespace meldrux {
namespace {

// "%" while the box is ticked, else "EUR".
QLabel* UnitFollowing(QCheckBox* percentage) {
  auto* unit = Named<QLabel>("ProcL", "EUR");
  QObject::connect(percentage, &QCheckBox::toggled, unit,
                   [unit](bool on) { unit->setText(on ? "%" : "EUR"); });
  return unit;
}

class TIzmIeturejumsForm : public PayCodeDialog {
 public:
  explicit TIzmIeturejumsForm(QWidget* owner)
      : PayCodeDialog(
            owner, "IzmIeturejumsForm", "Ieturējums",
            {.codes_sql = "SELECT ISN, NOS, SIFRS FROM N_SIFRS WHERE PM IN ('-', '?') ORDER BY NOS",
             .code_list = "VeidsLCB",
             .month_list = "MenComboBox"}) {
    DbCheckBox* percentage = CheckBox("ProcCB", "YESNO", "Procentos )");
    amount_->SuggestLabel("Summa");
    QFormLayout* form = Form({{"Šifrs", CodeLine()}, {"Mēnesis", month_list_}});
    form->insertRow(1, Panel(HBox({"Summa (", UnitFollowing(percentage), percentage})), amount_);
    SetEditor(VBox({PeriodGroup("DBE"), form}), {.document = DocumentUse::Deduction});
  }

 private:
  void Load() override {
    PayCodeDialog::Load();
    if (event_.IsInserting() && SifrsIsn != -1) amount_->setFocus();
  }

  DbEdit* amount_ = Edit("SummaDBE", "SUMMA");
};

class TIzmAlimentiForm : public EventDialog {
 public:
  explicit TIzmAlimentiForm(QWidget* owner)
      : EventDialog(owner, "IzmAlimentiForm", "Uzturlīdzekļi/Izpildraksti") {
    DbCheckBox* percentage = CheckBox("ProcCB", "YESNO", "Ieturēt procentos");
    auto* type = new DbRadioGroup(event_, "KODS", "Tips", EnforcementOrderNames(), /*columns=*/2);
    QLayout* amount = HBox({Edit("SummaDBE", "SUMMA"), UnitFollowing(percentage), Stretch()});
    SetEditor(VBox({PeriodGroup("DTP"), Renamed("RadioGroup1", type),
                    Group(" Ieturēt ", Form({{"Summa", amount}, {"", percentage}}))}),
              {.document = DocumentUse::Enforcement});
  }

 private:
  void Load() override { event_.Set("KODS", event_.Int("KODS")); }
};

class TIzmParadsForm : public EventDialog {
 public:
  explicit TIzmParadsForm(QWidget* owner) : EventDialog(owner, "IzmParadsForm", "Parāds") {
    first_control_ = Edit("SummaDBE", "SUMMA");
    SetEditor(Form({{"Summa", HBox({first_control_, "EUR", Stretch()})}}));
  }
};

}  // namespace

EventDialog* IzmIeturejumsForm(QWidget* owner) { return SingleWindow<TIzmIeturejumsForm>(owner); }
EventDialog* IzmAlimentiForm(QWidget* owner) { return SingleWindow<TIzmAlimentiForm>(owner); }
EventDialog* IzmParadsForm(QWidget* owner) { return SingleWindow<TIzmParadsForm>(owner); }

}  // namespace meldrux
