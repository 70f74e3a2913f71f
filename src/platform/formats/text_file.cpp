#include "platform/formats/text_file.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include "platform/formats/windows1257.h"

namespace meldrux {

QString DecodeForeignText(const QByteArray& bytes) {
  if (const auto marked = QStringConverter::encodingForData(bytes)) {
    QStringDecoder decoder(*marked, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (text.startsWith(QChar::ByteOrderMark)) text.remove(0, 1);
    return text;
  }
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  return FromWindows1257(bytes);
}

QStringList ForeignTextLines(const QByteArray& bytes) {
  static const QRegularExpression kLineEnd("\r\n|\r|\n");
  QStringList lines = DecodeForeignText(bytes).split(kLineEnd);
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  return lines;
}

}  // namespace meldrux
