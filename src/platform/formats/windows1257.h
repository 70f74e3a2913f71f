#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The Baltic code page of the database and of the older file formats.

namespace meldrux {

// Nothing when the code page lacks the character.
std::optional<char> ToWindows1257(QChar character);
// A character that the code page lacks becomes "?".
QByteArray ToWindows1257(const QString& text);
QString FromWindows1257(QByteArrayView bytes);

}  // namespace meldrux
