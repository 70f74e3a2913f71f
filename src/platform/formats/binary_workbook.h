#pragma once

#include <QByteArray>

#include "platform/formats/sheet_cells.h"

// The binary workbook of the older versions (.xls): a compound document that holds the stream
// "Workbook" of records.

namespace meldrux::workbook {

bool IsCompoundDocument(const QByteArray& content);
SheetRows ReadBinaryWorkbook(const QByteArray& content, const QString& path);

}  // namespace meldrux::workbook
