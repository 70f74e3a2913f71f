#pragma once

#include "core/calculation_state.h"
#include "events/event_row.h"
#include "support/payroll_fixture.h"

class QWidget;

namespace meldrux {

inline QDate Feb(int day) { return {2024, 2, day}; }
inline QDate Mar(int day) { return {2024, 3, day}; }
inline QDate Apr(int day) { return {2024, 4, day}; }
inline QDate May(int day) { return {2024, 5, day}; }

// March 2024 has 21 working days and April 22. Contributions are 10.5 and 23.59 %, the tax is 20 %
// up to 1667 and 23 % above, the minimum wage 700 and a dependant's relief 250.
class CalculationTest : public PayrollTest {
 protected:
  CalculationTest();

  // One dependent child and a minimum of 500, all year.
  static int AddReliefs(int employee, const Params& more = {});
  // Paid in the open month at 50 a day, with the snapshots and the marks that its form makes.
  static int AddAbsence(int employee, EventKind kind, const Period& period, const Params& more);
  static int AddVacation(int employee, const Period& period, const Params& more = {});
  static int AddSickSheet(int employee, const Period& period, const Params& more = {});
  // The month as planned; `more` overrides its totals.
  static int AddTimeSheet(int employee, const Params& more = {});

  static void SetKind(CalculationKind kind);
  static int RunStatus();
  void RunForAll();
  void CancelForAll();
  // The current calculation, or with a whole salary run the month.
  void Close();

  // The open month's lines as "01 800; 04[1] 250; IN/5 60": the code, the month offset, the subcode
  // of a rent tax and the amount. The employer's contribution is left out unless asked for.
  static QString Lines(int employee, bool with_employers = false);
  // Calculates him alone and gives his lines.
  static QString Calculate(int employee);
  static double Figure(int employee, const char* column);
  // Every table's rows, as text.
  static QStringList Everything();
  // The calculation window, shown.
  static QWidget& RunWindow();
};

}  // namespace meldrux
