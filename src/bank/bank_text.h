#pragma once

#include <QByteArray>
#include <QString>

// How the banks' text files lay out their values.

namespace meldrux {

// A tab or a line break would part a field or add a line in a bank's file: each is a blank there.
QString OneLine(const QString& value);
// Left-aligned and padded with blanks to at least `width`; a longer value stays whole.
QString AtLeast(const QString& value, int width);
// Left-aligned in exactly `width`: padded or cut.
QString PadRight(const QString& value, int width);
// "1234,50", "-12,50": two decimals, no thousands, a decimal comma.
QString BankAmount(double amount);

// Lines joined by CR LF, in the code page of the older formats.
QByteArray Windows1257Lines(const QStringList& lines, bool last_line_end = true);

}  // namespace meldrux
