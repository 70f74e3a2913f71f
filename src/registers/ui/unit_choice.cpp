#include "registers/ui/unit_choice.h"

#include "registers/ui/launchers.h"

namespace meldrux {

TStrukturvienibaIzv::TStrukturvienibaIzv(QWidget* owner)
    : Dialog(owner, "StrukturvienibaIzv", "Struktūrvienība"),
      units_(Named<QComboBox>("StrvDBLookupComboBox")) {
  units_->setMinimumContentsLength(30);
  units_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  SetBody(Form({{"Struktūrvienība", units_}}),
          {.accept = {.name = "OkButton", .text = "Pieņemt"},
           .cancel = {.name = "CancelButton", .text = "Atcelt"}});
}

std::optional<int> TStrukturvienibaIzv::Pick() {
  if (!ShowModal()) return std::nullopt;
  return Chosen();
}

std::optional<int> TStrukturvienibaIzv::Chosen() const {
  if (units_->currentIndex() < 0) return std::nullopt;
  return units_->currentData().toInt();
}

void TStrukturvienibaIzv::OnShow() {
  const QVariant last = units_->currentData();
  units_->clear();
  for (const Row& unit : Db().Select("SELECT ISN, STRV_NOS FROM N_STRV ORDER BY STRV_NOS")) {
    units_->addItem(unit.Text("STRV_NOS"), unit.Int("ISN"));
  }
  units_->setCurrentIndex(units_->findData(last));
}

TStrukturvienibaIzv* CheckStrukturvienibaIzvForm(QWidget* owner) {
  return SingleWindow<TStrukturvienibaIzv>(owner);
}

}  // namespace meldrux
