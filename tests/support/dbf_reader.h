#pragma once

#include <QStringList>

namespace meldrux {

// Reads a dBASE table with a reader that is not ours, python's dbfread (tools/packages.txt), and
// gives the field names, then each record, their values parted by "|"; text as Windows-1257.
// Without that reader the test fails.
QStringList ReadWithDbfread(const QString& path);

}  // namespace meldrux
