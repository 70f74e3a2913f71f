#include "support/scripted_user.h"

#include <gtest/gtest.h>

namespace meldrux {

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
  if (!expected_.empty() && prompt.text.contains(expected_.front().first)) {
    const Answer answer = expected_.front().second;
    expected_.pop_front();
    return answer;
  }
  if (other_answer_ && prompt.kind != PromptKind::Error) return *other_answer_;
  ADD_FAILURE() << "Unexpected box: " << (prompt.text + '\n' + prompt.details).toStdString();
  return Answer::Cancel;
}

QString ScriptedUser::Choose(FileChoice, const FileRequest& request) {
  last_request = request;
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
