#pragma once

#include "platform/host/prompts.h"

namespace meldrux {

// Asks the person at the screen.
class DialogPrompter : public Prompter {
 public:
  Answer Ask(const Prompt& prompt) override;
  QString Choose(FileChoice choice, const FileRequest& request) override;
  bool OpenInDesktop(const QString& path) override;
  std::optional<QString> AskText(const TextQuestion& question) override;
};

}  // namespace meldrux
