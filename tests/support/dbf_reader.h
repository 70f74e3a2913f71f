#pragma once

#include <QStringList>

namespace meldrux {

// A reader of dBASE tables that is not ours: python's dbfread. Empty when no python here has it.
QString PythonWithDbfread();

// The field names, then each record, their values parted by "|"; text as Windows-1257.
QStringList ReadWithDbfread(const QString& python, const QString& path);

}  // namespace meldrux
