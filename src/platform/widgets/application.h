#pragma once

#include <QApplication>
#include <QTranslator>

#include "platform/host/seam.h"
#include "platform/widgets/dialog_prompter.h"

namespace meldrux {

// Latvian standard dialogs, our icons, real message boxes, and a last net under handlers that
// throw.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  // Esc while a drop-down is open closes the drop-down, and reaches no window behind it.
  bool EscapeClosesPopup(QObject* receiver, QEvent* event);

  bool escape_closed_popup_ = false;
  QTranslator translator_;
  DialogPrompter prompter_;
  Seam<Prompter> prompter_installed_{prompter_};
};

}  // namespace meldrux
