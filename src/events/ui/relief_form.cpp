#include "events/ui/event_forms.h"

namespace meldrux {
namespace {

constexpr char kDependants[] = "KODS";
constexpr char kChildren[] = "KODS2";
constexpr char kRepressed[] = "YESNO";
constexpr char kDisabled[] = "YESNO1";
constexpr char kDisabilityGroup[] = "KODS1";
constexpr char kPension[] = "YESNO2";
constexpr char kResistance[] = "YESNO3";
constexpr char kMinimum[] = "YESNO4";
constexpr char kMinimumAmount[] = "NEAPL_MIN";
constexpr char kHigherRate[] = "YESNO5";
constexpr char kComment[] = "IZM_TEXT";

// One row holds either dependants or the employee's own reliefs, so entering one clears the other.
class TIzmAtlaidesForm : public EventDialog {
 public:
  explicit TIzmAtlaidesForm(QWidget* owner);

 private:
  void Load() override { ShowDisabilityGroup(); }

  void ExcludeEachOther();
  void ClearDisability();
  void ShowDisabilityGroup() { group_->setVisible(event_.Flag(kDisabled)); }

  QWidget* group_ = Panel(Form({{"grupa", ComboBox("InvGrupasDBComboBox", kDisabilityGroup,
                                                   {{"1", 1}, {"2", 2}, {"3", 3}})}}));
};

TIzmAtlaidesForm::TIzmAtlaidesForm(QWidget* owner)
    : EventDialog(owner, "IzmAtlaidesForm", "Atvieglojumi") {
  QSizePolicy keeps_its_room = group_->sizePolicy();
  keeps_its_room.setRetainSizeWhenHidden(true);
  group_->setSizePolicy(keeps_its_room);
  DbEdit* minimum = Edit("DBEdit3", kMinimumAmount);
  minimum->SuggestLabel("Neapliekamais minimums");
  SetEditor(VBox({
      PeriodGroup("DTP"),
      HBox({Form({{"Apgādājamo skaits", Edit("Apg_skDBEdit", kDependants)}}),
            Form({{"no tiem bērni", Edit("DBEdit1", kChildren)}}), Stretch()}),
      CheckBox("pol_reprDBCB", kRepressed, "Politiski represēts"),
      HBox({CheckBox("InvalDBCheckBox", kDisabled, "Invalīds"), group_, Stretch()}),
      CheckBox("DBCheckBox1", kResistance, "Nacionālās pretošanās kustības dalībnieks"),
      CheckBox("San_pensDBCheckBox", kPension, "Saņem pensiju"),
      HBox({CheckBox("DBNeapliekamais", kMinimum, "Neapliekamais minimums"), minimum, "EUR",
            Stretch()}),
      CheckBox("DBIenakumaNodoklis", kHigherRate, "IIN 23% likmes piemērošana"),
      Form({{"Komentārs", Edit("DBEdit2", kComment)}}),
  }));
  ExcludeEachOther();
}

void TIzmAtlaidesForm::ExcludeEachOther() {
  OnChange({kDependants, kChildren, kMinimumAmount, kComment}, [this] {
    if (event_.IsNull(kDependants)) return;
    event_.Set({{kRepressed, false}, {kPension, false}, {kResistance, false}});
    ClearDisability();
  });
  OnChange({kRepressed, kResistance}, [this] {
    if (!event_.Flag(kRepressed)) return;
    event_.Clear(kDependants);
    ClearDisability();
  });
  OnChange({kDisabled}, [this] {
    if (event_.Flag(kDisabled)) {
      event_.Set({{kDependants, Null()}, {kDisabilityGroup, 1}, {kRepressed, false}});
    }
    ShowDisabilityGroup();
  });
  OnChange({kPension, kMinimum, kHigherRate}, [this] {
    if (event_.Flag(kPension)) event_.Clear(kDependants);
  });
}

void TIzmAtlaidesForm::ClearDisability() {
  event_.Set({{kDisabled, false}, {kDisabilityGroup, Null()}});
  ShowDisabilityGroup();
}

}  // namespace

EventDialog* IzmAtlaidesForm(QWidget* owner) { return SingleWindow<TIzmAtlaidesForm>(owner); }

}  // namespace meldrux
