#include "personnel/ui/pay_range_dialog.h"

#include "platform/widgets/inputs.h"
#include "platform/widgets/window.h"

namespace meldrux {
namespace {

class TNoLidz : public Dialog {
 public:
  explicit TNoLidz(QWidget* owner) : Dialog(owner, "NoLidz", "No ... līdz ...") {
    SetBody(Form({{"No", lower_}, {"līdz", upper_}}),
            {.accept = {.name = "OkBB", .text = "Atlasīt"},
             .cancel = {.name = "AtceltBB", .text = "Atcelt"}});
  }

  std::optional<EmployeeListFilter> Ask(EmployeeGroup group) {
    filter_.group = group;
    lower_->setFocus();
    lower_->selectAll();
    return ShowModal() ? std::optional(filter_) : std::nullopt;
  }

 private:
  bool OnAccept() override {
    filter_.lower = lower_->text();
    filter_.upper = upper_->text();
    filter_.Values();  // Refuses what is no number.
    return true;
  }

  NumberEdit* lower_ = new NumberEdit("NoEdit");
  NumberEdit* upper_ = new NumberEdit("LidzEdit");
  EmployeeListFilter filter_;
};

}  // namespace

std::optional<EmployeeListFilter> AskPayRange(QWidget* owner, EmployeeGroup group) {
  return SingleWindow<TNoLidz>(owner)->Ask(group);
}

}  // namespace meldrux
