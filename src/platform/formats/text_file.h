#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <functional>
#include <optional>

namespace meldrux {

// One line of a ForeignText as its bytes stand, in UTF-8 or in Windows-1257. Whatever a reader
// looks for in it by letters of the Latin alphabet, digits and signs, it finds among the bytes;
// only what it takes need be made text.
class ForeignLine {
 public:
  // No value that a file brings, a tab number, a day, a personal code, a date, a name, comes near
  // this many characters, and no column that one is stored in holds as many.
  static constexpr qsizetype kLongestValue = 1000;

  ForeignLine(QByteArrayView bytes, bool utf8) : bytes_(bytes), utf8_(utf8) {}

  QByteArrayView Bytes() const { return bytes_; }
  // A value, a part of the line's bytes, as text. One longer than kLongestValue characters is made
  // text only as far as a few characters past that, so that a value as long as its file costs no
  // more than a short one: it is still longer than any good value and any column, and is known by
  // its start. A letter is never cut, not even a UTF-8 one that a line of the code page holds as
  // two to four characters, which the reader may recode.
  QString Value(QByteArrayView part) const;
  // Whether a value is longer than any good one, and so perhaps cut: it is no number, whatever
  // its start reads as.
  static bool IsLong(const QString& value) { return value.size() > kLongestValue; }
  // The whole line as text.
  QString Text() const;

 private:
  QString Decoded(QByteArrayView part) const;

  QByteArrayView bytes_;
  bool utf8_;
};

// Text that another program wrote: UTF-8, UTF-16 or UTF-32 by its byte-order mark, UTF-8 without
// one when every byte sequence is valid UTF-8, and otherwise Windows-1257, the code page of older
// files. It is read a line at a time where its bytes lie (a line of a file in UTF-16 or UTF-32 is
// made UTF-8 as it is read, and only that line), so that a file costs little more than its bytes
// however its lines fall. The bytes must outlive it.
class ForeignText {
 public:
  // The most units a line of a file in UTF-16 or UTF-32 may hold, each a character or half of one.
  // Such a line is made UTF-8 whole before it is read, up to one and a half times its bytes, where
  // a line of any other file is read where it lies. A real line of a time sheet, a booklet, a
  // certificate or a list of notices holds under a thousand.
  static constexpr qsizetype kLongestWideLine = 1 << 22;

  explicit ForeignText(const QByteArray& bytes);

  // Each line in turn, ended by CR, LF or CR LF; a final line break adds no empty line. A line of
  // a file in UTF-16 or UTF-32 longer than kLongestWideLine throws an Error naming it and the
  // bound, before it is made text.
  void ForEachLine(const std::function<void(const ForeignLine& line)>& take) const;

 private:
  void ForEachWideLine(const std::function<void(const ForeignLine& line)>& take) const;

  QByteArrayView bytes_;
  bool utf8_ = true;
  // A file in UTF-16 or UTF-32: its encoding, and the bytes of each of its units.
  std::optional<QStringConverter::Encoding> wide_;
  int unit_ = 1;
};

// Its lines as texts.
QStringList ForeignTextLines(const QByteArray& bytes);

}  // namespace meldrux
