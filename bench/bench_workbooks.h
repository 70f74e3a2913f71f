#pragma once

#include <QString>
#include <QStringList>

namespace meldrux {

// The workbooks that the reading of an import is measured on: a real sheet, and files that no
// spreadsheet program saves but that a user may still be given.
//
// "real": 10,000 rows of closed months' pay lines in the long format, every one of its 58 columns
//   filled, as the program's own workbook writer saves them.
// "bomb": a sheet of 2 GB packed into some megabytes.
// "strings": a table of 30 million different texts.
// "far-column": a cell named ZZZZZZ2.
// "far-row": a cell in row 2,000,000,000.
// "right-column": 200,000 rows with one value each, in the last column, XFD.
QStringList BenchWorkbookKinds();

// Writes the workbook of that kind; false for a kind there is none of.
bool WriteBenchWorkbook(const QString& kind, const QString& path);

}  // namespace meldrux
