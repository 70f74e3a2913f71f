#pragma once

#include <QMenu>

#include "events/ui/event_dialog.h"
#include "platform/widgets/db_grid.h"

namespace meldrux {

// The open month's events of the current employee.
class TIzmForm : public Window {
 public:
  explicit TIzmForm(QWidget* owner);

  // These three test the user's rights, and work on any employee, whether or not he is the current
  // one and the window is shown.
  void IzmNew(EventKind kind, int employee, const EventPreset& preset = {});
  // `listed_for` is the month of the list that the event was chosen from: after another user has
  // closed that month nothing of the change is saved, and nothing is deleted.
  void IzmEdit(int event, int employee, QDate listed_for = {});
  // Asks first; true when the event was deleted.
  static constexpr char kDeleteQuestion[] = "Vai vēlaties dzēst ierakstu ?";
  bool IzmDelete(int event, const QString& question = kDeleteQuestion, QDate listed_for = {});

  DataSet qIzmInd;

 protected:
  void OnShow() override;
  void OnHide() override;
  void OnActivate() override;

 private:
  void MakeKindMenu();
  void MakePopupMenu();
  QLayout* MakeButtons();
  void IzmNewClick(QAction* item);
  void RepeatLastKind();
  void ShowKindMenu();
  void EditCurrent();
  void DeleteCurrent();
  void ShowChanges(int employee, std::optional<int> event);
  void ShowEmployeeName();

  DbGrid* grid_;
  QMenu* kind_menu_;
  QPushButton* new_button_ = nullptr;
  QAction* LastKindItem = nullptr;
};

}  // namespace meldrux
