#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The Baltic code page of the database and of the older file formats.

namespace meldrux {

// Nothing when the code page lacks the character.
std::optional<char> ToWindows1257(QChar character);
// A character that the code page lacks becomes "?".
QByteArray ToWindows1257(const QString& text);
QString FromWindows1257(QByteArrayView bytes);

// Lines joined by CR LF, in the code page of the older formats.
QByteArray Windows1257Lines(const QStringList& lines, bool last_line_end = true);

}  // namespace meldrux
