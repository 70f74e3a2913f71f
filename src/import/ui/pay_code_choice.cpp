#include "import/ui/pay_code_choice.h"

#include "platform/db/database.h"
#include "platform/host/prompts.h"
#include "platform/widgets/layout.h"

namespace meldrux {

PayCodeChoice::PayCodeChoice() {
  constexpr int kShownCodes = 10;
  SifrsLookupComboBox->setMaxVisibleItems(kShownCodes);
  SifrsLookupComboBox->setMinimumContentsLength(24);
  SifrsLookupComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  SifrsLookupComboBox->setToolTip("Maksājuma vai ieturējuma veids");
  FindKODS->setMaxLength(4);
  FindKODS->setFixedWidth(CharactersWide(FindKODS, 6));
  FindKODS->setToolTip("Šifrs; Enter izvēlas veidu");
  On(FindKODS, &QLineEdit::returnPressed, this, [this] {
    if (!ChooseByCode(FindKODS->text())) {
      ShowMessage("Maksājuma/Ieturējuma veidu šādu šifru neatradu!!!!");
    }
    ShowChosenCode();
  });
  // A code chosen by its name shows its code too.
  On(SifrsLookupComboBox, &QComboBox::currentIndexChanged, this, [this] { ShowChosenCode(); });
  SetContent(this, HBox({SifrsLookupComboBox, FindKODS}));
  layout()->setContentsMargins({});
}

void PayCodeChoice::Reload() {
  const std::optional<ChosenPayCode> before = Chosen();
  codes_.clear();
  SifrsLookupComboBox->clear();
  for (const Row& row : Db().Select("SELECT ISN, SIFRS, PM, NOS FROM N_SIFRS"
                                    " WHERE PM IN ('+', '-') ORDER BY NOS")) {
    codes_.push_back({row.Int("ISN"), row.Text("SIFRS"), row.Text("PM"), row.Text("NOS")});
    SifrsLookupComboBox->addItem(row.Text("NOS"));
  }
  if (!ChooseByCode("PM")) {
    const auto kept =
        before ? std::ranges::find(codes_, before->key, &ChosenPayCode::key) : codes_.end();
    SifrsLookupComboBox->setCurrentIndex(kept == codes_.end() ? 0 : int(kept - codes_.begin()));
  }
  ShowChosenCode();
}

void PayCodeChoice::ShowChosenCode() {
  const auto code = Chosen();
  FindKODS->setText(code ? code->code.trimmed() : QString());
}

bool PayCodeChoice::ChooseByCode(const QString& beginning) {
  const auto found = std::ranges::find_if(codes_, [&](const ChosenPayCode& code) {
    return code.code.startsWith(beginning, Qt::CaseInsensitive);
  });
  if (found == codes_.end()) return false;
  SifrsLookupComboBox->setCurrentIndex(int(found - codes_.begin()));
  return true;
}

std::optional<ChosenPayCode> PayCodeChoice::Chosen() const {
  const int index = SifrsLookupComboBox->currentIndex();
  if (index < 0 || index >= int(codes_.size())) return std::nullopt;
  return codes_[index];
}

}  // namespace meldrux
