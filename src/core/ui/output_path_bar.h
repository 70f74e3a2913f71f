#pragma once

#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <functional>

#include "core/remembered_path.h"

namespace meldrux {

// How the bar shows a remembered path.
struct PathShowing {
  // While none is remembered. Once the user has forgotten it, "Nav norādīts" says so till the next
  // refresh, whatever this is.
  QString none = "Nav norādīts";
  // The file that the remembered path gives, where that is not the path itself.
  std::function<QString(const QString&)> file;
};

// The foot of a dialog that writes files: where the next one goes, and a button to forget that.
// The label that shows the path is named "OutputPath".
class OutputPathBar : public QFrame {
 public:
  // `then_focus` gets the focus when the path has been forgotten.
  OutputPathBar(const QString& caption, const QString& button_name, QWidget* then_focus);

  // None leaves the bar blank, for output that is no file.
  void Follow(std::optional<RememberedPath> path, PathShowing showing = {});
  // After the path may have been chosen.
  void Refresh();

 private:
  void Show(const QString& text);

  std::optional<RememberedPath> path_;
  PathShowing showing_;
  QLabel* shown_;
  QToolButton* forget_;
};

}  // namespace meldrux
