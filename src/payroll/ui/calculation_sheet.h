#pragma once

#include <QLabel>

#include "payroll/ui/pay_line_dialog.h"

namespace meldrux {

// The current employee's pay lines, where he alone is calculated, cancelled or calculated anew,
// and single lines are corrected or deleted. It follows the employee list.
class TAprForm : public Window {
 public:
  explicit TAprForm(QWidget* owner);

  // Sets the commands by the employee's status, and shows his totals.
  void RefreshSheet();
  // The calculation window's commands changed; with its cancelling off, so are these.
  void UpdateSheetButtons(bool cancel_disabled);

  DataSet AprIndQ;
  DataSet AprSumQ;

 protected:
  void OnShow() override;
  void OnHide() override;
  void OnActivate() override;

 private:
  QLayout* MakeHeader();
  QLayout* MakeButtons();
  void MakePopupMenu();
  void Audit(const QString& doing) const;
  // Runs one of the commands on the employee with his lines closed, and shows them again.
  void OnEmployee(const QString& doing, const std::function<void(int employee)>& work);
  void Calculate();
  void CancelCalculation();
  void Recalculate();
  void EditLine();
  void DeleteLine();
  void ShowLines();

  PayLinesView* lines_;
  PayLineDialog* PpmForm = nullptr;
  QLabel* BrutoLabel = Named<QLabel>("BrutoLabel");
  QLabel* IzmaksaiLabel = Named<QLabel>("IzmaksaiLabel");
  QLabel* SocNodLabel = Named<QLabel>("SocNodLabel");
  QPushButton *btAprekinat, *btAtcelt, *btParrekinat;
  QAction* edit_line_ = nullptr;
  QAction* delete_line_ = nullptr;
  // The open month as it was when the lines were read: a change to them is for that month only.
  QDate read_for_;
};

}  // namespace meldrux
