#pragma once

#include <QComboBox>

#include "platform/widgets/window.h"

namespace meldrux {

// Asks for one structural unit, and offers the same one the next time.
class TStrukturvienibaIzv : public Dialog {
 public:
  explicit TStrukturvienibaIzv(QWidget* owner);

  // Shows the dialog. Nothing when it is cancelled, or accepted with no unit chosen.
  std::optional<int> Pick();
  // The unit chosen at the last showing, if any.
  std::optional<int> Chosen() const;

 protected:
  void OnShow() override;

 private:
  QComboBox* units_;
};

}  // namespace meldrux
