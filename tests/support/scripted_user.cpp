#include "support/scripted_user.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/widgets/dialog_prompter.h"
#include "support/windows.h"

namespace meldrux {
namespace {

// The box or chooser as the user would see it, under a name made of its words. Shown off the
// screen, neither modal nor active, and gone before the event loop runs, it takes the focus from
// no window and is none that a test waits for.
void Picture(QDialog& dialog, const QString& kind, const QString& words) {
  static const QRegularExpression kNotWord(R"([^\w]+)",
                                           QRegularExpression::UseUnicodePropertiesOption);
  const QString name = QString(words).replace(kNotWord, "_").left(60);
  dialog.setWindowModality(Qt::NonModal);
  dialog.setAttribute(Qt::WA_DontShowOnScreen);
  dialog.setAttribute(Qt::WA_ShowWithoutActivating);
  dialog.show();
  SnapshotAsIs(dialog, kind + "_" + name);
  dialog.hide();
}

bool Picturing() { return !qEnvironmentVariable("MELDRUX_SCREENSHOTS").isEmpty(); }

}  // namespace

ScriptedUser::~ScriptedUser() {
  for (const auto& [text, answer] : expected_) {
    ADD_FAILURE() << "This box never came: " << text.toStdString();
  }
  for (const QString& path : paths_) {
    ADD_FAILURE() << "No chooser asked for " << path.toStdString();
  }
  for (const Typed& typed : texts_) {
    ADD_FAILURE() << "No question asked for "
                  << (typed.confirmed ? typed.text : "(cancel)").toStdString();
  }
}

void ScriptedUser::Expect(const QString& text, Answer answer) {
  expected_.emplace_back(text, answer);
}

Answer ScriptedUser::Ask(const Prompt& prompt) {
  seen << prompt.text;
  details << prompt.details;
  if (Picturing()) Picture(*DialogPrompter::MessageBox(prompt), "MessageBox", prompt.text);
  if (!expected_.empty() && prompt.text.contains(expected_.front().first)) {
    const Answer answer = expected_.front().second;
    expected_.pop_front();
    return answer;
  }
  if (other_answer_ && prompt.kind != PromptKind::Error) return *other_answer_;
  ADD_FAILURE() << "Unexpected box: " << (prompt.text + '\n' + prompt.details).toStdString();
  return Answer::Cancel;
}

QString ScriptedUser::Choose(FileChoice choice, const FileRequest& request) {
  last_request = request;
  if (Picturing()) {
    Picture(*DialogPrompter::FileDialog(choice, request), "FileDialog", request.title);
  }
  if (paths_.empty()) {
    ADD_FAILURE() << "Unexpected file chooser: " << request.title.toStdString();
    return {};
  }
  const QString path = paths_.front();
  paths_.pop_front();
  return path;
}

std::optional<QString> ScriptedUser::AskText(const TextQuestion& question) {
  last_question = question;
  if (texts_.empty()) {
    ADD_FAILURE() << "Unexpected question: " << question.label.toStdString();
    return std::nullopt;
  }
  const Typed typed = texts_.front();
  texts_.pop_front();
  if (!typed.confirmed) return std::nullopt;
  return typed.text;
}

bool ScriptedUser::OpenInDesktop(const QString& path) {
  opened << path;
  return true;
}

}  // namespace meldrux
