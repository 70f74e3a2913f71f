#include "events/ui/pay_code_dialog.h"

#include <QKeyEvent>

#include "core/ui/month_combo.h"
#include "platform/widgets/event_handler.h"

namespace meldrux {

PayCodeDialog::PayCodeDialog(QWidget* owner, const QString& name, const QString& title,
                             const Parts& parts)
    : EventDialog(owner, name, title),
      month_list_(Named<QComboBox>(parts.month_list)),
      codes_sql_(parts.codes_sql),
      code_list_(Renamed(parts.code_list, new DbLookup(event_, "KODS", codes_sql_))),
      search_(Named<ValueEdit>("FindKODS")) {
  code_list_->setMinimumContentsLength(32);
  search_->SetWidth(7);
  search_->setPlaceholderText("Meklēt");
  search_->setToolTip("Ierakstiet šifru un nospiediet Enter");
  // Here Enter searches, and does not save.
  OnEvent<QKeyEvent>(search_, QEvent::KeyPress, [this](const QKeyEvent& press) {
    if (press.key() != Qt::Key_Return && press.key() != Qt::Key_Enter) return false;
    FindCode();
    return true;
  });
}

void PayCodeDialog::Load() {
  search_->clear();
  FillMonthCombo(month_list_, MonthRange::Wide);
  month_list_->setCurrentIndex(month_list_->findData(event_.Int("KODS1")));
  if (event_.IsInserting() && SifrsIsn > 0) event_.Set("KODS", SifrsIsn);
}

void PayCodeDialog::Gather() {
  if (month_list_->currentIndex() >= 0) event_.Set("KODS1", month_list_->currentData());
}

void PayCodeDialog::FindCode() {
  DataSet codes({.sql = codes_sql_});
  codes.Open();
  if (!codes.Locate("SIFRS", search_->text().trimmed(), DataSet::Match::Prefix)) {
    return ShowMessage("Maksājumu veidu šādu šifru neatradu!!!!");
  }
  event_.Set("KODS", codes.Key());
}

}  // namespace meldrux
