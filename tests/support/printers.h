#pragma once

#include <QDate>
#include <QVariant>
#include <ostream>

// Lets GoogleTest show Qt's values in its messages.

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
  *out << '"' << bytes.toPercentEncoding(" !\"#$&'()*+,/:;<=>?@[\\]{|}").constData() << '"';
}
inline void PrintTo(const QDate& date, std::ostream* out) {
  *out << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : "no date");
}
inline void PrintTo(const QVariant& value, std::ostream* out) {
  *out << (value.isValid() ? value.toString().toStdString() : "NULL");
}
