#include "support/readers.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace meldrux {

QString OutputOf(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(60'000) && process.exitCode() == 0)
      << program.toStdString() << ": " << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList WorkbookLines(const QString& path) {
  const QString script = R"(
import openpyxl, sys
def show(cell):
    if cell.value is None: return ''
    if cell.data_type == 'f': return 'FORMULA'
    if cell.data_type == 's': return "'" + cell.value + "'"
    return str(cell.value.date() if cell.is_date else cell.value)
for sheet in openpyxl.load_workbook(open(sys.argv[1], 'rb')):
    print(sheet.title)
    for row in sheet.rows: print('|'.join(map(show, row)))
)";
  return OutputOf("/usr/bin/python3", {"-X", "utf8", "-c", script, path})
      .split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace meldrux
