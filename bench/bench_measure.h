#pragma once

#include <sys/resource.h>

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <iostream>

#include "platform/host/error.h"
#include "platform/host/prompts.h"
#include "platform/host/seam.h"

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

// Runs `import` as the user would, the file at `path` chosen, and prints how it ended: the boxes
// it showed and the first line of the last, its seconds and the process's peak.
inline void MeasureImport(const QString& path, const std::function<void()>& import) {
  CountingUser user;
  const Seam<Prompter> installed(user);
  user.file = path;
  std::cout << "working" << std::endl;
  QElapsedTimer timer;
  timer.start();
  Guarded(import);
  const QString last = user.told.section('\n', 0, 0);
  std::cout << "outcome=\"" << user.boxes << " boxes, the last: " << last.left(200).toStdString()
            << "\"\n"
            << "seconds=" << QString::number(timer.nsecsElapsed() / 1e9, 'f', 3).toStdString()
            << " peak_rss_mb=" << PeakMegabytes() << std::endl;
}

}  // namespace meldrux
