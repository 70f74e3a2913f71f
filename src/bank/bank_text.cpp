#include "bank/bank_text.h"

#include <QStringList>

#include "platform/formats/latvian.h"
#include "platform/formats/windows1257.h"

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

QByteArray Windows1257Lines(const QStringList& lines, bool last_line_end) {
  QString text = lines.join("\r\n");
  if (last_line_end && !lines.isEmpty()) text += "\r\n";
  return ToWindows1257(text);
}

}  // namespace meldrux
