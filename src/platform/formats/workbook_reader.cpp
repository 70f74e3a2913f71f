#include "platform/formats/workbook_reader.h"

#include <QFileInfo>

#include "platform/formats/binary_workbook.h"
#include "platform/formats/open_xml_workbook.h"
#include "platform/host/files.h"

namespace meldrux {
namespace {

// A workbook larger than this is refused before it is read. A sheet at the most cells a workbook
// may hold, a text in each, packs into a fraction of it; so does an .xls of such a sheet.
constexpr int kMostWorkbookMegabytes = 64;

}  // namespace

SheetRows ReadFirstSheet(const QString& path) {
  // Told as the other refusals of a workbook are.
  if (!QFileInfo(path).exists()) throw Unreadable(path, "tāda faila nav");
  const QByteArray content = ReadIncomingFile(path, kMostWorkbookMegabytes);
  if (workbook::IsCompoundDocument(content)) return workbook::ReadBinaryWorkbook(content, path);
  if (workbook::IsOpenXmlPackage(content)) return workbook::ReadOpenXmlWorkbook(content, path);
  throw Unreadable(path, "tā nav darba burtnīca");
}

}  // namespace meldrux
