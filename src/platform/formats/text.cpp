#include "platform/formats/text.h"

namespace meldrux {

QString ShownValue(const QString& value) {
  constexpr qsizetype kShown = 40;
  if (value.size() <= kShown) return value;
  // A letter outside the first plane is never cut in two.
  const qsizetype cut = value[kShown - 1].isHighSurrogate() ? kShown - 1 : kShown;
  return value.left(cut) + u'…';
}

int FindNthDelimiter(QChar delimiter, const QString& text, int n) {
  for (int i = 0; n > 0 && i < text.size(); ++i) {
    if (text[i] == delimiter && --n == 0) return i + 1;
  }
  return 0;
}

QString ReplaceChars(const QString& text, const QString& find, const QString& replacements) {
  QString result;
  for (const QChar character : text) {
    const qsizetype place = find.indexOf(character);
    if (place < 0) {
      result += character;
    } else if (place < replacements.size()) {
      result += replacements[place];
    }
  }
  return result;
}

QString ReplaceAll(QString text, const QString& find, const QString& replacement) {
  if (find.isEmpty()) return text;
  do {
    text.replace(find, replacement);
  } while (!replacement.contains(find) && text.contains(find));
  return text;
}

void ToldRecords::Add(const QString& line) {
  if (shown_.size() < kShown) shown_ << line;
  ++count_;
}

QString ToldRecords::Text(const QString& heading) const {
  QStringList lines = shown_;
  if (count_ > shown_.size()) lines << QString("… un vēl %1.").arg(count_ - shown_.size());
  if (!heading.isEmpty()) lines.prepend(heading);
  return lines.join('\n');
}

}  // namespace meldrux
