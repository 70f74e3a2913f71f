#pragma once

#include <sys/resource.h>

#include <QString>

#include "platform/host/prompts.h"

// What the measurements of incoming files share: the peak of the process, and a user who agrees
// to every question, chooses the file written and remembers what he was told.

namespace meldrux {

inline long PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// Counts the boxes shown and tells the last, and chooses the file written.
class CountingUser : public Prompter {
 public:
  Answer Ask(const Prompt& prompt) override {
    ++boxes;
    told = prompt.text;
    return prompt.buttons == Buttons::Ok || prompt.buttons == Buttons::OkCancel ? Answer::Ok
                                                                                : Answer::Yes;
  }
  QString Choose(FileChoice, const FileRequest&) override { return file; }
  bool OpenInDesktop(const QString&) override { return false; }

  int boxes = 0;
  QString told;
  QString file;
};

}  // namespace meldrux
