#include "core/ui/month_combo.h"

#include "core/data_module.h"
#include "core/months.h"
#include "platform/db/database.h"

namespace meldrux {

void FillArchiveMonthCombo(QComboBox* combo) {
  const std::vector<QDate> months = ArchiveMonths();
  const QDate open = Db().SelectValue("SELECT MEN_S FROM N_PRM").toDate();
  combo->clear();
  for (const QDate month : months) combo->addItem(MonthCaption(month), month);
  combo->setCurrentIndex(static_cast<int>(std::ranges::lower_bound(months, open) - months.begin()));
}

QDate GetArchiveComboMonth(const QComboBox* combo, int offset) {
  return AddMonths(combo->currentData().toDate(), offset);
}

void FillMonthCombo(QComboBox* combo, MonthRange range, QDate base) {
  const auto [back, ahead] = range == MonthRange::Wide ? std::pair(36, 6) : std::pair(2, 2);
  if (base.isNull()) base = OpenMonth();
  combo->clear();
  for (int offset = -back; offset <= ahead; ++offset) {
    combo->addItem(MonthCaption(AddMonths(base, offset)), offset);
  }
  combo->setCurrentIndex(back);
}

}  // namespace meldrux
