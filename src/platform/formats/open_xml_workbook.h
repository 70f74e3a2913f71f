#pragma once

#include <QByteArray>

#include "platform/formats/sheet_cells.h"

// The Office Open XML workbook (.xlsx): a ZIP package of XML parts.

namespace meldrux::workbook {

bool IsOpenXmlPackage(const QByteArray& content);
SheetRows ReadOpenXmlWorkbook(const QByteArray& content, const QString& path);

}  // namespace meldrux::workbook
