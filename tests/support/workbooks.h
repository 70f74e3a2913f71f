#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

// Workbooks that a test writes with programs that are not ours (python's xlwt and openpyxl,
// tools/packages.txt), to be read by ours.

namespace meldrux {

enum class WorkbookKind { Xls, Xlsx };

// A cell whose formula the spreadsheet program would have worked out to `result`, or to `text`
// when that is given, or to the error `error` ("#DIV/0!"). Neither writer works formulas out, so
// the result is written into the file beside the formula; without any, the file holds the formula
// alone, as a script that writes workbooks leaves it.
struct FormulaCell {
  QString formula;  // "100+50"
  std::optional<double> result;
  QString text = {};
  QString error = {};
};

// A text, an int or a double, a QDate (shown as a date), a FormulaCell, or nothing.
using WorkbookCell = QVariant;
using WorkbookRows = std::vector<std::vector<WorkbookCell>>;

// Writes the rows into the first sheet; a second sheet holds `second_sheet`. In an .xlsx the
// texts are shared strings, as a spreadsheet program writes them.
void WriteWorkbook(const QString& path, WorkbookKind kind, const WorkbookRows& rows,
                   const WorkbookRows& second_sheet = {});

}  // namespace meldrux

Q_DECLARE_METATYPE(meldrux::FormulaCell)
