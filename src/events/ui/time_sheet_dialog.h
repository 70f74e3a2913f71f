#pragma once

#include "core/ui/month_grid.h"
#include "events/ui/event_dialog.h"

namespace meldrux {

// What the three time-sheet forms share: the open month's days in a grid.
class TimeSheetDialog : public EventDialog {
 protected:
  using EventDialog::EventDialog;

  // Lays the form out. An actual sheet has its totals below the days.
  void SetPlannedGrid(MonthGrid* grid);
  void SetActualGrid(MonthGrid* grid);

  void Load() override;
  void Gather() override;
  // The days and the hours to pay follow the cells.
  void RecountTotals();

  MonthGrid* grid_ = nullptr;

 private:
  QLayout* MakeTotals();
  DbEdit* Total(const QString& name, const QString& field, const QString& label);
};

}  // namespace meldrux
