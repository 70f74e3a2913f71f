#include "bank/bank_text.h"

#include <QStringList>
#include <functional>
#include <memory>

#include "platform/formats/latvian.h"
#include "platform/host/error.h"
#include "platform/host/files.h"

namespace meldrux {

QString OneLine(const QString& value) {
  QString line = value;
  for (QChar& character : line) {
    if (character == u'\t' || character == u'\r' || character == u'\n') character = u' ';
  }
  return line;
}

QString AtLeast(const QString& value, int width) { return OneLine(value).leftJustified(width); }

QString PadRight(const QString& value, int width) {
  return OneLine(value).leftJustified(width, u' ', /*truncate=*/true);
}

QString BankAmount(double amount) { return FormatNumber(RoundTo(amount, 2), 2, u','); }

void WriteBankFiles(const std::vector<BankFile>& files, const QString& cannot_open) {
  const auto failing = [](const QString& message, const std::function<void()>& step) {
    try {
      step();
    } catch (const Error& error) {
      throw Error(message, error.Message());
    }
  };
  std::vector<std::unique_ptr<WholeFile>> written;
  for (const BankFile& file : files) {
    failing(cannot_open, [&] { written.push_back(std::make_unique<WholeFile>(file.path)); });
    failing("Ieraksta kļūda!", [&] { written.back()->Write(file.bytes); });
  }
  for (const auto& saved : written) failing("Ieraksta kļūda!", [&] { saved->Commit(); });
}

}  // namespace meldrux
