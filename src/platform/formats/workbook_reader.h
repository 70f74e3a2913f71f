#pragma once

#include <QString>

#include "platform/formats/sheet_cells.h"

// Reads what a spreadsheet program saved: the binary workbook of the older versions (.xls) and the
// Office Open XML one (.xlsx). Which of the two a file is, its content says, not its name.

namespace meldrux {

// The first sheet of the workbook, in the workbook's own order. Throws an Error when the file
// cannot be read, is no workbook, or holds more than the limits of a workbook.
SheetRows ReadFirstSheet(const QString& path);

}  // namespace meldrux
