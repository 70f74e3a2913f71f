#pragma once

#include <QWidget>

namespace meldrux {

inline constexpr char kProgramTitle[] = "Algas aprēķina sistēma";
inline constexpr char kProgramVersion[] = "v2.02.10.23";

// The splash window.
class TStartForm : public QWidget {
 public:
  explicit TStartForm(QWidget* owner);

  // For what follows without a turn of the event loop.
  void ShowAtOnce();
};

TStartForm* CheckStartForm(QWidget* owner);

}  // namespace meldrux
