#pragma once

#include "core/rights.h"
#include "core/ui/record_commands.h"
#include "platform/widgets/window.h"

namespace meldrux {

// The floating toolbar of whichever card is open: an employee's, or that of a closed month.
class TToolsForm : public Window {
 public:
  explicit TToolsForm(QWidget* owner);

  // Closes the card served so far. From now on `rows` can be changed only as `letters` allow.
  void BindRecord(Window* form, DataSet& rows, const QString& letters);
  void Unbind();
  // Comes up beside the card, once that is on the screen.
  void ShowWithForm();

  // Out of the way of a window that the card shows modally, and back.
  void DetachRecord();
  void AttachRecord();

  // Gives a window that belongs to the card the toolbar's keys and menu.
  void Serve(QWidget* window) { commands_->Serve(window); }

 protected:
  bool CanClose() override;

 private:
  QLayout* MakeButtons();
  void ReleaseForm();
  void FocusForm();
  void UpdateToolState();
  bool ServesEmployees() const;
  bool Grants(Access access) const { return RightsInclude(access, rights_); }

  void New();
  void Save();
  void Undo();
  void Delete();
  void Copy();
  void CloseForm();
  void StartRowIfEmpty();

  RecordCommands* commands_;
  QToolButton* copy_button_ = nullptr;
  QPointer<Window> form_;
  QPointer<DataSet> rows_;
  QString rights_;
};

TToolsForm* CheckToolsForm(QWidget* owner);

}  // namespace meldrux
