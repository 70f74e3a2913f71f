#include "personnel/ui/dismissal_dialogs.h"

#include "personnel/dismissal.h"
#include "personnel/ui/document_panel.h"
#include "personnel/ui/employee_controls.h"
#include "personnel/ui/optional_date.h"
#include "platform/host/clock.h"
#include "platform/host/prompts.h"
#include "platform/widgets/window.h"

namespace meldrux {
namespace {

DbEdit* NameView(const QString& name, const QString& field) {
  DbEdit* edit = Renamed(name, EmployeeEdit(field));
  edit->SetViewOnly(true);
  return edit;
}

class TAtlaistForm : public Dialog {
 public:
  explicit TAtlaistForm(QWidget* owner) : Dialog(owner, "AtlaistForm", "Atlaist darbinieku") {
    SetBody(
        VBox({DialogHeading("Atlaist darbinieku:"),
              Form({{"Darbinieka uzvārds", NameView("UzvardsDBE", "UZVARDS")},
                    {"Darbinieka vārds", NameView("VardsDBE", "VARDS")},
                    {"Atlaišanas datums", last_day_}}),
              panel_}),
        {.accept = {.name = "OkBB", .text = "Atlaist", .hint = "Atlaist šo darbinieku"},
         .cancel = {.name = "AtliktBB", .text = "Atlikt", .hint = "Atlikt darbinieka atlaišanu"}});
  }

 private:
  void OnShow() override {
    DataSet& employee = CurrentEmployee();
    began_edit_ = !employee.IsEditing();
    employee.Edit();
    last_day_->SetDate(employee.IsNull("DAT_LIDZ") ? Today() : employee.Date("DAT_LIDZ"), {});
    panel_->Reset();
    last_day_->setFocus();
  }

  bool OnAccept() override {
    if (last_day_->IsTicked()) {
      DismissEmployee(CurrentEmployee(), last_day_->Date(), panel_->Choice());
    } else {
      WithdrawDismissal(CurrentEmployee());
    }
    return true;
  }

  // What the user had changed on the card before is not this dialog's to drop.
  void OnHide() override {
    if (began_edit_) CurrentEmployee().Cancel();
  }

  OptionalDate* last_day_ = new OptionalDate("DatumsDTP");
  DocumentPanel* panel_ =
      new DocumentPanel(DocumentUse::Dismissal, [this] { return last_day_->ShownDate(); });
  bool began_edit_ = false;
};

class TDelDarbForm : public Dialog {
 public:
  explicit TDelDarbForm(QWidget* owner) : Dialog(owner, "DelDarbForm", "Darbība") {
    SetBody(VBox({DialogHeading("Ko jūs gribāt darīt?"), choice_}),
            {.accept = {.name = "OkBB", .text = "&Ok", .hint = "Veikt izvēlēto darbību"},
             .cancel = {.name = "AtliktBB", .text = "&Atlikt", .hint = "Neko nemainīt"}});
  }

  bool Dismisses() const { return choice_->Index() == kDismiss; }

 private:
  static constexpr int kDismiss = 0;

  void OnShow() override {
    choice_->SetIndex(kDismiss);
    choice_->Item(kDismiss)->setFocus();
  }

  RadioGroup* choice_ =
      new RadioGroup("DarbRadioGroup", " Darbības ", {"Atlaist darbinieku", "Likvidēt kartiņu"});
};

bool ConfirmCardDeletion() {
  return Ask({.text = "DARBINIEKA KARTIŅAS LIKVIDĀCIJA!\nLai turpinātu nospiediet Ok...",
              .kind = PromptKind::Warning,
              .buttons = Buttons::OkCancel}) == Answer::Ok;
}

}  // namespace

void DeleteOrDismiss(QWidget* owner) {
  if (CurrentEmployee().IsEmpty()) return;
  auto* question = SingleWindow<TDelDarbForm>(owner);
  if (!question->ShowModal()) return;
  if (question->Dismisses()) {
    RequireSavedEmployee();
    SingleWindow<TAtlaistForm>(owner)->ShowModal();
  } else if (ConfirmCardDeletion()) {
    DeleteEmployee(CurrentEmployee());
  }
}

}  // namespace meldrux
