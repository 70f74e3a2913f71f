#pragma once

#include <QString>
#include <QStringList>

namespace meldrux {

// Exactly `width` characters: filled with blanks, or cut.
inline QString PadRight(const QString& text, int width) {
  return text.leftJustified(width, u' ', /*truncate=*/true);
}

// Exactly `width` characters: blanks in front, or the text's end.
inline QString PadLeft(const QString& text, int width) {
  return text.right(width).rightJustified(width);
}

inline QString Spaces(int count) { return QString(std::max(count, 0), u' '); }

// A line or a value of a file as a message quotes it: its first 40 characters and "…" when it is
// longer. A value may be as long as its file, and its start is enough to find it by.
QString ShownValue(const QString& value);

// Lines told of in one message box, however many there are: a sheet of 100,000 refused records
// would otherwise be as many boxes to click through. The box names the first twenty and says how
// many more there were.
class ToldRecords {
 public:
  static constexpr int kShown = 20;

  void Add(const QString& line);
  bool IsEmpty() const { return count_ == 0; }
  int Count() const { return count_; }
  const QStringList& Shown() const { return shown_; }
  // The heading, when there is one, the first twenty lines and "… un vēl N.".
  QString Text(const QString& heading = {}) const;

 private:
  QStringList shown_;
  int count_ = 0;
};

// The position, counted from 1, of the n-th delimiter; 0 when there are fewer.
int FindNthDelimiter(QChar delimiter, const QString& text, int n);

// Each character of `find` becomes the one at its place in `replacements`, or goes when that is
// too short.
QString ReplaceChars(const QString& text, const QString& find, const QString& replacements);

// Replaces until none is left, also those that a replacement brings about: three blanks become one
// when two are replaced by one. A replacement that holds `find` itself is made in one pass.
QString ReplaceAll(QString text, const QString& find, const QString& replacement);

}  // namespace meldrux
