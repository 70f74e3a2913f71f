#include "events/ui/time_sheet_dialog.h"

#include "core/data_module.h"
#include "events/time_sheet_entry.h"

namespace meldrux {

void TimeSheetDialog::SetPlannedGrid(MonthGrid* grid) {
  grid_ = grid;
  SetEditor(grid_);
}

void TimeSheetDialog::SetActualGrid(MonthGrid* grid) {
  grid_ = grid;
  SetEditor(VBox({grid_, MakeTotals()}));
  On(grid_, &MonthGrid::Changed, this, [this] { RecountTotals(); });
}

DbEdit* TimeSheetDialog::Total(const QString& name, const QString& field, const QString& label) {
  constexpr int kWidth = 7;
  DbEdit* total = Edit(name, field);
  total->SetWidth(kWidth);
  total->SuggestLabel(label);
  total->setToolTip(label);
  return total;
}

QLayout* TimeSheetDialog::MakeTotals() {
  DbEdit* planned_days = Total("DdPecGrDBE", "KODS", "Dienas pēc grafika");
  DbEdit* planned_hours = Total("StPecGrDBE", "SUMMA", "Stundas pēc grafika");
  QPalette greyed;
  greyed.setColor(QPalette::Base, palette().color(QPalette::Window));
  for (DbEdit* planned : {planned_days, planned_hours}) planned->setPalette(greyed);

  QLayout* whole = Cells({{{}, "Dienas", "Stundas"},
                          {"Pēc grafika:", planned_days, planned_hours},
                          {"Jāaprēķina:", Total("DdJaaprDBE", "KODS1", "Aprēķināmās dienas"),
                           Total("StJaaprDBE", "SUMMA1", "Aprēķināmās stundas")}});
  QLayout* among_them = Cells({{"Nakts", Total("Summa2DBEdit", "SUMMA2", "Nakts stundas")},
                               {"Svētku", Total("Summa3DBEdit", "SUMMA3", "Svētku stundas"),
                                Total("DBEdit1", "KODS2", "Apmaksātās svētku dienas")},
                               {"Virsst.", Total("Summa4DBEdit", "SUMMA4", "Virsstundas")}});
  return HBox({Group(" Kopā ", whole), Group(" Tai skaitā stundas: ", among_them), Stretch()});
}

void TimeSheetDialog::Load() {
  DefaultTimeSheet(event_);
  grid_->SetSheet(OpenMonth(), TimeSheet::Of(event_));
  grid_->Cell(1).setFocus();
  grid_->Cell(1).selectAll();
}

void TimeSheetDialog::Gather() {
  if (!grid_->TakeTyped()) throw Abort();
  SetSheetDays(event_, grid_->Sheet());
}

void TimeSheetDialog::RecountTotals() {
  // A cell is also left when the form closes, and the row is then no longer being edited.
  if (event_.IsEditing()) event_.Set(WorkedTotals(grid_->Sheet()));
}

}  // namespace meldrux
