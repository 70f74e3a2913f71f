#pragma once

#include <QByteArray>
#include <QString>
#include <exception>
#include <functional>

namespace meldrux {

// A failure that the user is told about. The message is in Latvian; the details are for whoever
// the user turns to for help.
class Error : public std::exception {
 public:
  explicit Error(QString message, QString details = {});

  const QString& Message() const { return message_; }
  const QString& Details() const { return details_; }
  const char* what() const noexcept override { return what_.constData(); }

 private:
  QString message_;
  QString details_;
  QByteArray what_;
};

// A file that came in and cannot be read, and why: "Failu … nevar nolasīt: tas ir bojāts."
Error Unreadable(const QString& path, const QString& why);

// Stops a command without a word: the user said no, or has already been told why.
struct Abort {};

// The text for the user of any exception.
QString MessageOf(const std::exception& error);

// Runs a command and shows its failure in the one error dialog. True when it ran to its end.
// Exceptions must not travel through Qt's frames, so every slot and event handler ends here.
bool Guarded(const std::function<void()>& command);

}  // namespace meldrux
