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
  if (workbook::IsCompoundDocument(content)) return workbook::ReadBinaryWorkbook(content, path);
  if (workbook::IsOpenXmlPackage(content)) return workbook::ReadOpenXmlWorkbook(content, path);
  throw Unreadable(path, "tā nav darba burtnīca");
}

}  // namespace meldrux
