#pragma once

#include "platform/widgets/window.h"

namespace meldrux {

class DbImage;

// The current employee's photograph. It is saved with the rest of his card.
class TFotoForm : public Window {
 public:
  explicit TFotoForm(QWidget* owner);

 private:
  void LoadPhoto();
  void DeletePhoto();

  DbImage* picture_ = nullptr;
};

}  // namespace meldrux
