#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <memory>

#include "platform/host/prompts.h"

namespace meldrux {

// Asks the person at the screen.
class DialogPrompter : public Prompter {
 public:
  Answer Ask(const Prompt& prompt) override;
  QString Choose(FileChoice choice, const FileRequest& request) override;
  bool OpenInDesktop(const QString& path) override;
  std::optional<QString> AskText(const TextQuestion& question) override;

  // The box and the chooser as they are shown, made apart so that they can be looked at unshown.
  // The chooser is our own, Latvian on every system, never the desktop's.
  static std::unique_ptr<QMessageBox> MessageBox(const Prompt& prompt);
  static std::unique_ptr<QFileDialog> FileDialog(FileChoice choice, const FileRequest& request);
};

}  // namespace meldrux
