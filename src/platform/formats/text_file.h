#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace meldrux {

// Text that another program wrote: UTF-8 or UTF-16 by its byte-order mark, UTF-8 without one when
// every byte sequence is valid UTF-8, and otherwise Windows-1257, the code page of older files.
QString DecodeForeignText(const QByteArray& bytes);

// Its lines, each ended by CR, LF or CR LF; a final line break adds no empty line.
QStringList ForeignTextLines(const QByteArray& bytes);

}  // namespace meldrux
