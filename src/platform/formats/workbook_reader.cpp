#include "platform/formats/workbook_reader.h"

#include <QFile>

#include "platform/formats/binary_workbook.h"
#include "platform/formats/open_xml_workbook.h"

namespace meldrux {

SheetRows ReadFirstSheet(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw Unreadable(path, file.errorString());
  }
  const QByteArray content = file.readAll();
  SheetRows sheet;
  if (workbook::IsCompoundDocument(content)) {
    sheet = workbook::ReadBinaryWorkbook(content, path);
  } else if (workbook::IsOpenXmlPackage(content)) {
    sheet = workbook::ReadOpenXmlWorkbook(content, path);
  } else {
    throw Unreadable(path, "tā nav darba burtnīca");
  }
  workbook::OrderCells(sheet);
  return sheet;
}

}  // namespace meldrux
