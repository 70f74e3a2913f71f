#pragma once

#include <QComboBox>
#include <QLabel>
#include <QSplitter>

#include "payroll/ui/pay_line_dialog.h"

namespace meldrux {

class TArhKarteForm;

// The current employee's closed months: their pay lines, corrected by hand, and through the
// archived card the rest of each month. It follows the employee list.
class TArhForm : public Window {
 public:
  explicit TArhForm(QWidget* owner);
  ~TArhForm() override;

  // The month of the selected row, or no date.
  QDate SelectedMonth() const { return ArhQuery.Date("MEN_S"); }
  QDate SelectedMonthEnd() const { return ArhQuery.Date("MEN_B"); }

  DataSet ArhQuery;  // The months, the latest first.
  DataSet ArhAprQuery;
  DataSet ArhAprSumQuery;
  DataSet ArhIzmQuery;  // The employee's events that reach into the month.

 protected:
  void OnShow() override;
  bool CanClose() override;
  void OnHide() override;
  void OnActivate() override;

 private:
  QWidget* MakeMonthList();
  QWidget* MakeLineButtons();
  void MakeLinePopupMenu();
  void ShowMonths();
  void ShowCurrency();
  void AddToMonth();
  void DeleteMonth();
  void NewLine();
  void EditLine();
  void DeleteLine();
  void Reread();
  // After a line has changed: the lines again, and the months when the paid sum has changed.
  void ShowChangedLines();
  void ShowCard(bool shown);
  void AttachArchiveRow(bool attached);

  QSplitter* splitter_ = Named<QSplitter>("ArhSplitter");
  PayLinesView* lines_;
  DbGrid* ArcMenDBGrid;
  QLabel* ValutaLabel = Named<QLabel>("ValutaLabel");
  QToolButton* KarteSB = nullptr;
  PayLineDialog* ArhPpmForm = nullptr;
  TArhKarteForm* ArhKarteForm = nullptr;
  bool paid_sum_changed_ = false;
};

// Puts the current employee into a closed month.
class TArhNewMonthForm : public Dialog {
 public:
  explicit TArhNewMonthForm(QWidget* owner);

 protected:
  void OnShow() override;
  bool OnAccept() override;

 private:
  QComboBox* MenesisLCB = Named<QComboBox>("MenesisLCB");
};

}  // namespace meldrux
