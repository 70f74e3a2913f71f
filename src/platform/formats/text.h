#pragma once

#include <QString>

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

// The position, counted from 1, of the n-th delimiter; 0 when there are fewer.
int FindNthDelimiter(QChar delimiter, const QString& text, int n);

// Each character of `find` becomes the one at its place in `replacements`, or goes when that is
// too short.
QString ReplaceChars(const QString& text, const QString& find, const QString& replacements);

// Replaces until none is left, also those that a replacement brings about: three blanks become one
// when two are replaced by one. A replacement that holds `find` itself is made in one pass.
QString ReplaceAll(QString text, const QString& find, const QString& replacement);

}  // namespace meldrux
