#pragma once

#include "core/ui/record_commands.h"
#include "platform/widgets/db_controls.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/window.h"

namespace meldrux {

class TArhDatuAizpildForm;

// Every month's rates, limits and reliefs, with the commands that work a closed month's figures
// out anew or clear it.
class TArhMenForm : public Window {
 public:
  explicit TArhMenForm(QWidget* owner);

 protected:
  void OnShow() override;
  bool CanClose() override;
  void OnHide() override;

 private:
  QWidget* MakeEditor();
  QLayout* MakeButtons();
  void MakePopupMenu();
  DbEdit* Edit(const QString& field);
  void New();
  void Save();
  void Delete();
  void SetMinimumHourlyRate();
  void RecomputeEmployerContributions();
  void FillScheduleDays();
  void RecomputeVacationDays();
  void ClearMonth();
  QString MonthText() const;

  DataSet& rows_;
  DbGrid* ArhivaMenDBGrid;
  RecordCommands* commands_;
  TArhDatuAizpildForm* ArhDatuAizpildForm = nullptr;
};

}  // namespace meldrux
