#pragma once

#include "platform/widgets/window.h"

namespace meldrux {

class TFotoForm;

// All the data of the current employee. The card saves nothing by itself: the record toolbar does,
// or the question asked on leaving a changed employee.
class TKarteForm : public Window {
 public:
  explicit TKarteForm(QWidget* owner);

 protected:
  void OnShow() override;
  bool CanClose() override;
  void OnHide() override;

 private:
  void ShowPhoto(bool shown);

  QWidget* salary_;
  QWidget* vacation_balance_;
  QPushButton* photo_button_;
  QPointer<TFotoForm> photo_;
};

Window* CheckKarteForm(QWidget* owner);

}  // namespace meldrux
