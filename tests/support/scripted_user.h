#pragma once

#include <QStringList>
#include <deque>
#include <optional>

#include "platform/host/prompts.h"
#include "platform/host/seam.h"

namespace meldrux {

// Answers message boxes and file choosers as the test has said. One that was not expected fails
// the test, and so does one that was expected and never came.
class ScriptedUser : public Prompter {
 public:
  ~ScriptedUser() override;

  // The next box holds this text, among other words or alone.
  void Expect(const QString& text, Answer answer = Answer::Ok);
  // From now on boxes that were not expected are no failure, unless they are errors.
  void AnswerOthers(Answer answer) { other_answer_ = answer; }
  // The next file chooser gives this path; an empty one cancels.
  void WillChoose(const QString& path) { paths_.push_back(path); }
  // The next text question gets this line; none cancels it.
  void WillType(const std::optional<QString>& text) {
    texts_.push_back({text.has_value(), text.value_or(QString())});
  }

  QStringList seen;     // The texts of all boxes so far.
  QStringList details;  // And what each showed beneath its text.
  QStringList opened;   // The files handed to the desktop.
  FileRequest last_request;
  TextQuestion last_question;

 private:
  Answer Ask(const Prompt& prompt) override;
  QString Choose(FileChoice choice, const FileRequest& request) override;
  bool OpenInDesktop(const QString& path) override;
  std::optional<QString> AskText(const TextQuestion& question) override;

  std::deque<std::pair<QString, Answer>> expected_;
  std::deque<QString> paths_;
  struct Typed {
    bool confirmed;
    QString text;
  };
  std::deque<Typed> texts_;
  std::optional<Answer> other_answer_;
  Seam<Prompter> installed_{*this};
};

}  // namespace meldrux
