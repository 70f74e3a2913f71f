#pragma once

#include "personnel/employee_list.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/window.h"

class QActionGroup;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QStackedWidget;

namespace meldrux {

class SearchEdit;
class VacationView;

// The list of employees. Its current row is the program's current employee, whom the card, the
// event register, the calculation sheet and the archive follow.
class TKadriForm : public Window {
 public:
  explicit TKadriForm(QWidget* owner);

  // Lists another group, staying on the current employee if he is in it.
  void ApplySelection(EmployeeGroup group);

 protected:
  void OnShow() override;
  void OnActivate() override;
  bool CanClose() override;
  void OnHide() override;

 private:
  struct Companion;
  struct CompanionButton {
    const Companion* kind;
    QAbstractButton* button;
    QPointer<Window> window;
  };

  QLayout* MakeTopBar();
  QWidget* MakeDataView();
  void MakeSelectionMenu();

  void CreateKadriQuery();
  void ShowSelection();
  void SortBy(const QString& field);
  void ShowView(QWidget* view);
  void ShowColumnMenu();

  bool SearchKey(const QKeyEvent& press);
  bool GridKey(const QKeyEvent& press);

  void CreateCompanions();
  void ShowCompanion(CompanionButton& companion, bool shown);

  EmployeeListFilter filter_;
  EmployeeListOrder order_;
  QString sort_field_;

  DbGrid* grid_;
  VacationView* vacations_;
  QStackedWidget* views_;
  SearchEdit* search_;
  QMenu* column_menu_;
  QActionGroup* groups_;
  std::vector<CompanionButton> companions_;
  bool closing_ = false;
};

// A new employee may belong to no group that is listed now.
void ListAllEmployees();

}  // namespace meldrux
