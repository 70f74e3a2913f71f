#pragma once

#include <QStringList>

// Programs that are not ours, to check the files we write.

namespace meldrux {

// What the program prints. The test fails when the program does.
QString OutputOf(const QString& program, const QStringList& arguments);

// The sheet's name, then a line a row with its cells parted by "|": texts in single quotes, numbers
// bare, dates as 2024-12-31, an empty cell as nothing and a formula as FORMULA.
QStringList WorkbookLines(const QString& path);

}  // namespace meldrux
