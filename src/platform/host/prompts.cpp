#include "platform/host/prompts.h"

#include <QTextStream>

#include "platform/host/seam.h"

namespace meldrux {
namespace {

class Unattended : public Prompter {
 public:
  Answer Ask(const Prompt& prompt) override {
    QTextStream(stderr) << prompt.text << '\n';
    if (prompt.buttons == Buttons::Ok) return Answer::Ok;
    return prompt.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
  }
  QString Choose(FileChoice, const FileRequest&) override { return {}; }
  bool OpenInDesktop(const QString&) override { return false; }
};

Prompter& User() {
  static Unattended nobody;
  Prompter* installed = Seam<Prompter>::Current();
  return installed ? *installed : nobody;
}

}  // namespace

Answer Ask(const Prompt& prompt) { return User().Ask(prompt); }

void ShowMessage(const QString& text) { Ask({.text = text}); }

void ShowWarning(const QString& text) { Ask({.text = text, .kind = PromptKind::Warning}); }

void ShowError(const QString& text, const QString& details) {
  Ask({.text = text, .kind = PromptKind::Error, .details = details});
}

bool AskYesNo(const QString& text, PromptKind kind) {
  return Ask({.text = text, .kind = kind, .buttons = Buttons::YesNo}) == Answer::Yes;
}

Answer AskYesNoCancel(const QString& text) {
  return Ask({.text = text, .kind = PromptKind::Question, .buttons = Buttons::YesNoCancel});
}

std::optional<QString> AskText(const TextQuestion& question) { return User().AskText(question); }

QString ChooseFileToOpen(const FileRequest& request) {
  return User().Choose(FileChoice::Open, request);
}

QString ChooseFileToSave(const FileRequest& request) {
  return User().Choose(FileChoice::Save, request);
}

QString ChooseFolder(const FileRequest& request) {
  return User().Choose(FileChoice::Folder, request);
}

bool OpenInDesktop(const QString& path) { return User().OpenInDesktop(path); }

}  // namespace meldrux
