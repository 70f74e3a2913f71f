#pragma once

#include <QLabel>

#include "payroll/calculation_status.h"
#include "platform/widgets/db_controls.h"
#include "platform/widgets/window.h"

namespace meldrux {

// Where the current calculation's kind and number are chosen, and the calculation is made,
// cancelled and closed. It edits the parameters row while it is shown.
class TAprekinsForm : public Window {
 public:
  explicit TAprekinsForm(QWidget* owner);

  // Shows the counts, settles the status and sets the commands by them.
  void ShowCalculationStatus();

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  QLayout* MakeButtons();
  void FollowKindFocus();
  void NameAfterKind();
  void FillNumbers();
  void Audit(const QString& doing) const;
  // Runs a command of the calculation with the refresh of the buttons held back, and shows the
  // outcome whatever it was.
  void Operate(const std::function<void()>& operation);
  // Writes the user's choice of the calculation, or forgets it and throws when it may not be
  // written.
  void PostParameters();
  void Calculate();
  void CancelCalculation();
  void CloseCalculation();
  void ShowCalculations();
  void ApplyCommands(const RunCommands& commands);

  DbRadioGroup* Apr_veidsDBRadioGroup;
  DbComboBox* Apr_nrDBComboBox;
  DbEdit* Apr_nosDBEdit;
  QLabel* StradaStaticText = Named<QLabel>("StradaStaticText");
  QLabel* AprStaticText = Named<QLabel>("AprStaticText");
  QPushButton *AprBitBtn, *AtcBitBtn, *NoslBitBtn;
  RunCommands commands_;
  // The calculation as the database held it when the window last looked, before the user's choice.
  ShownCalculation stored_;
  int kind_on_entry_ = -1;
  bool refresh_ = true;  // While false, a change of kind leaves the commands as they are.
};

// The calculations of the open month, whose names may be changed, and of the closed months.
class TAprekini : public Window {
 public:
  explicit TAprekini(QWidget* owner);

  DataSet Current;
  DataSet Archived;

 protected:
  void OnShow() override;
  void OnHide() override;
};

TAprekini* CheckAprekiniForm(QWidget* owner);

}  // namespace meldrux
