#include "platform/host/error.h"

#include "platform/host/prompts.h"

namespace meldrux {

Error::Error(QString message, QString details)
    : message_(std::move(message)),
      details_(std::move(details)),
      what_((details_.isEmpty() ? message_ : message_ + '\n' + details_).toUtf8()) {}

Error Unreadable(const QString& path, const QString& why) {
  return Error(QString("Failu %1 nevar nolasīt: %2.").arg(path, why));
}

QString MessageOf(const std::exception& error) {
  if (const auto* known = dynamic_cast<const Error*>(&error)) return known->Message();
  return "Negaidīta kļūda: " + QString::fromUtf8(error.what());
}

bool Guarded(const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const Abort&) {
  } catch (const Error& error) {
    ShowError(error.Message(), error.Details());
  } catch (const std::exception& error) {
    ShowError(MessageOf(error));
  } catch (...) {
    ShowError("Negaidīta kļūda.");
  }
  return false;
}

}  // namespace meldrux
