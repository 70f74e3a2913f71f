// The time sheets that hold no more than a code for each day.

#include "events/time_sheet_entry.h"
#include "events/ui/event_forms.h"
#include "events/ui/time_sheet_dialog.h"

namespace meldrux {
namespace {

class TIzmTabelesDatiForm : public TimeSheetDialog {
 public:
  explicit TIzmTabelesDatiForm(QWidget* owner)
      : TimeSheetDialog(owner, "IzmTabelesDatiForm", "Tabeles dati") {
    SetActualGrid(new MonthGrid(SheetUse::Actual));
  }
};

class TIzmTabelesDati_planotaForm : public TimeSheetDialog {
 public:
  explicit TIzmTabelesDati_planotaForm(QWidget* owner)
      : TimeSheetDialog(owner, "IzmTabelesDati_planotaForm", "Plānotie tabeles dati") {
    SetPlannedGrid(new MonthGrid(SheetUse::Planned));
  }
};

}  // namespace

EventDialog* ActualTimeSheetForm(QWidget* owner) {
  return IsDetailedTimesheet() ? IzmTabelesDati_izverstaForm(owner)
                               : SingleWindow<TIzmTabelesDatiForm>(owner);
}

EventDialog* IzmTabelesDati_planotaForm(QWidget* owner) {
  return SingleWindow<TIzmTabelesDati_planotaForm>(owner);
}

}  // namespace meldrux
