#pragma once

#include "core/ui/process_form.h"
#include "support/payroll_fixture.h"
#include "support/workbooks.h"

namespace meldrux {

// Open month March 2024. Each test writes the workbooks that it imports.
class ImportTest : public PayrollTest {
 protected:
  ImportTest() { CheckProcessForm(nullptr); }

  // The user will choose this workbook in the next file chooser.
  QString Choose(const WorkbookRows& rows, WorkbookKind kind = WorkbookKind::Xls) {
    const QString path = folder.File(
        QString("import%1%2").arg(++files_).arg(kind == WorkbookKind::Xls ? ".xls" : ".xlsx"));
    WriteWorkbook(path, kind, rows);
    user.WillChoose(path);
    return path;
  }

  static QVariant Formula(const QString& formula, double result) {
    return QVariant::fromValue(FormulaCell{formula, result});
  }

  // The notes of the audit rows of the imports into a table, in their order.
  static QStringList AuditNotes(const QString& table) {
    return ColumnTexts(
        "SELECT PIEZIMES FROM O_LOG WHERE DARBIBA = 'Imports' AND BAZE = :t ORDER BY ISN",
        {{"t", table}});
  }

  static bool ProgressShown() { return CheckProcessForm(nullptr)->isVisible(); }

 private:
  int files_ = 0;
};

inline std::string KindName(const testing::TestParamInfo<WorkbookKind>& info) {
  return info.param == WorkbookKind::Xls ? "Xls" : "Xlsx";
}

}  // namespace meldrux
