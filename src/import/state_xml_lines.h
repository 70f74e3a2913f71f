#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include "platform/formats/text_file.h"

// The state's declaration system delivers its files as XML with one element a line. They are read
// as lines, not parsed: an element counts only with both of its tags on one line.

namespace meldrux {

// Tags and element names are of Latin letters, found among the line's bytes.
// Whether the line, without blanks and control characters around it, is just "<tag>".
bool IsTagLine(const ForeignLine& line, QByteArrayView tag);
// Whether the line holds the opening tag of the element.
bool HoldsElement(const ForeignLine& line, QByteArrayView element);
// The text between the element's first opening tag and the first closing tag after it, as it
// stands; empty when the closing tag is not on the line. One longer than any good value is read
// as far as ForeignLine::Value reads it.
QString ElementValue(const ForeignLine& line, QByteArrayView element);
// A value in quotes, as a message shows it; one longer than any good value by its start.
QString Quoted(const QString& value);
// A text whose letters are UTF-8 read as the Baltic code page, made right; any other as it is.
// Either way a letter that the code page lacks becomes "?".
QString Recoded(QString value);
// yyyy-mm-dd, read by position; what follows the tenth character is not looked at. Throws an Error
// for a value that is no date.
QDate StateFileDate(const QString& value);

// Cards by personal code, hyphens left out, read once for a run. Of two cards with one code the
// newer has it; an empty code has nobody.
class PersonalCodeIndex {
 public:
  PersonalCodeIndex();
  int FindEmployeeByPersonalCode(const QString& code) const;

 private:
  QHash<QString, int> cards_;
};

}  // namespace meldrux
