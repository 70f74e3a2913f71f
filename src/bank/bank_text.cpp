#include "bank/bank_text.h"

#include <QSaveFile>
#include <QStringList>
#include <memory>

#include "platform/formats/latvian.h"
#include "platform/host/error.h"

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
  std::vector<std::unique_ptr<QSaveFile>> written;
  const auto failure = [](const QString& message, const QSaveFile& file) {
    return Error(message, file.fileName() + ": " + file.errorString());
  };
  for (const BankFile& file : files) {
    auto& saved = written.emplace_back(std::make_unique<QSaveFile>(file.path));
    if (!saved->open(QIODevice::WriteOnly)) throw failure(cannot_open, *saved);
    if (saved->write(file.bytes) != file.bytes.size()) throw failure("Ieraksta kļūda!", *saved);
  }
  for (const auto& saved : written) {
    if (!saved->commit()) throw failure("Ieraksta kļūda!", *saved);
  }
}

}  // namespace meldrux
