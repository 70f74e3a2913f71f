#pragma once

#include "core/event_kind.h"
#include "core/worktime/employee_work_time.h"
#include "personnel/ui/launchers.h"
#include "support/payroll_fixture.h"
#include "support/windows.h"

namespace meldrux {

// June 2024 is open, and today is the 20th.
class EmployeeWindowsTest : public PayrollTest {
 protected:
  EmployeeWindowsTest() : PayrollTest(QDate(2024, 6, 1)) {}

  static QWidget& OpenList() {
    Window* list = CheckKadriForm(nullptr);
    list->Show();
    return *list;
  }

  static QWidget& OpenCard() {
    Click(OpenList(), "KarteSB");
    QCoreApplication::processEvents();
    return Shown("KarteForm");
  }

  static QWidget& Tools() { return Shown("ToolsForm"); }

  static QWidget& Shown(const QString& name) {
    if (QWidget* window = ShownWindow(name)) return *window;
    throw Error(name + " is not shown");
  }

  static QStringList AuditActions() {
    return ColumnTexts("SELECT DARBIBA FROM O_LOG WHERE BAZE = 'N_KADRI' ORDER BY ISN");
  }

  DataSet& employees = data_module.KadriQuery;
};

}  // namespace meldrux
