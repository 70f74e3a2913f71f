#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace meldrux {

enum class PromptKind { Information, Question, Warning, Error };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

struct Prompt {
  QString text;
  PromptKind kind = PromptKind::Information;
  Buttons buttons = Buttons::Ok;
  QString title;  // The kind's own when empty.
  QString details;
};

struct FileRequest {
  QString title;
  QString path;         // The file or folder to start from.
  QStringList filters;  // Each a label, "|" and masks parted by ";": "Teksts (*.txt)|*.txt".
  int filter = 0;       // The one offered first.
  QString suffix;       // Added to a name typed without one; by default the chosen filter's.
};

enum class FileChoice { Open, Save, Folder };

struct TextQuestion {
  QString title;
  QString label;
  QString proposal;  // What the box holds when it opens.
};

// All that the program asks of its user outside its own windows. Install one with a Seam; without
// one, messages go to the standard error and every question is declined.
class Prompter {
 public:
  virtual ~Prompter() = default;
  virtual Answer Ask(const Prompt& prompt) = 0;
  virtual QString Choose(FileChoice choice, const FileRequest& request) = 0;
  virtual bool OpenInDesktop(const QString& path) = 0;
  // The line the user typed; none when he cancels.
  virtual std::optional<QString> AskText(const TextQuestion&) { return std::nullopt; }
};

Answer Ask(const Prompt& prompt);
void ShowMessage(const QString& text);
void ShowWarning(const QString& text);
void ShowError(const QString& text, const QString& details = {});
bool AskYesNo(const QString& text, PromptKind kind = PromptKind::Question);
Answer AskYesNoCancel(const QString& text);
std::optional<QString> AskText(const TextQuestion& question);

// The chosen path, empty when the user cancels. Saving asks before it overwrites.
QString ChooseFileToOpen(const FileRequest& request);
QString ChooseFileToSave(const FileRequest& request);
QString ChooseFolder(const FileRequest& request);

// Hands a file to the program that the desktop has for it, never through a shell.
bool OpenInDesktop(const QString& path);

}  // namespace meldrux
