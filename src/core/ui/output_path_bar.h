#pragma once

#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include "core/remembered_path.h"

namespace meldrux {

// The foot of a dialog that writes files: where the next one goes, and a button to forget that.
// The label that shows the path is named "OutputPath".
class OutputPathBar : public QFrame {
 public:
  // `then_focus` gets the focus when the path has been forgotten.
  OutputPathBar(const QString& caption, const QString& button_name, QWidget* then_focus);

  // None leaves the bar blank, for output that is no file.
  void Follow(std::optional<RememberedPath> path);
  // After the path may have been chosen.
  void Refresh();

 private:
  std::optional<RememberedPath> path_;
  QLabel* shown_;
  QToolButton* forget_;
};

}  // namespace meldrux
