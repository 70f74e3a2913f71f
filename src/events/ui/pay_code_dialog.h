#pragma once

#include "events/ui/event_dialog.h"

namespace meldrux {

// What the forms of payments and deductions share: a pay code, found in a list or by its code, and
// the month to which the amount is booked.
class PayCodeDialog : public EventDialog {
 public:
  void Preset(const EventPreset& preset) override { SifrsIsn = preset.pay_code; }

 protected:
  struct Parts {
    QString codes_sql;  // `ISN`, `NOS` and `SIFRS` of the codes offered.
    QString code_list;  // The controls' names.
    QString month_list;
  };
  PayCodeDialog(QWidget* owner, const QString& name, const QString& title, const Parts& parts);

  // The list with the search box beside it.
  QLayout* CodeLine() { return HBox({Grow(code_list_), search_}); }

  void Load() override;
  void Gather() override;
  void Saved() override { SifrsIsn = event_.Int("KODS"); }

  QComboBox* month_list_;
  int SifrsIsn = -1;  // The pay code that the next new event starts with.

 private:
  void FindCode();

  QString codes_sql_;
  DbLookup* code_list_;
  ValueEdit* search_;
};

}  // namespace meldrux
