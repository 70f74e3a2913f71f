#pragma once

#include "platform/widgets/window.h"

namespace meldrux {

// A calendar to look dates up in. It opens where the user left it.
class TKalendarsForm : public Window {
 public:
  explicit TKalendarsForm(QWidget* owner);
};

inline TKalendarsForm* CheckKalendarsForm(QWidget* owner) {
  return SingleWindow<TKalendarsForm>(owner);
}

}  // namespace meldrux
