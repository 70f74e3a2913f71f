#pragma once

#include "platform/db/database.h"

// Rows for a PayrollTest, written straight to the database and committed. Each builder returns the
// new row's key. `more` sets any other column, and overrides the builder's own values:
//
//   const int anna = Hire({.salary = 1350, .more = {{"PENSIONARS", "T"}}});
//   AddPayLine(anna, {"01", 1350});
//   AddClosedMonth(anna, QDate(2024, 2, 1), {{.code = "01", .amount = 1200, .days = 21}});

namespace meldrux {

// Inserts and commits.
int AddRow(const QString& table, const Params& values);
// Updates and commits.
void ChangeRow(const QString& table, int key, const Params& values);
Row RowOf(const QString& table, int key);
// CountRows("A_PPM WHERE ISKADRI = :k", {{"k", anna}}).
int CountRows(const QString& from, const Params& params = {});

// The key of a pay code; throws when there is none.
int PayCodeKey(const QString& code);
// The key of the unit, position or bank of that name, which is made when there is none.
int UnitNamed(const QString& name);
int PositionNamed(const QString& name);
int BankNamed(const QString& name, const QString& swift);

struct TestEmployee {
  QString name = "Anna";
  QString surname = "Bērziņa";
  double salary = 1000;  // Or the hourly rate.
  bool hourly = false;
  bool booklet = true;
  QString personal_code = "010190-12345";
  QDate born{1990, 1, 1};
  QDate from{2020, 1, 1};
  QDate to;
  QString unit = "Administrācija";
  QString position = "Grāmatvedis";
  int schedule = 1;
  Params more;
};

// Takes the next time-sheet number; the status says whether he is employed in the open month.
int Hire(const TestEmployee& employee = {});

// An event of the open month that lasts the whole of it, as the register starts one.
int AddEvent(int employee, int kind, const Params& more = {});
template <class Kind>
requires std::is_enum_v<Kind>
int AddEvent(int employee, Kind kind, const Params& more = {}) {
  return AddEvent(employee, static_cast<int>(kind), more);
}
// Events that pay, or withhold, a fixed amount under a pay code.
int AddPayment(int employee, const QString& code, double amount, const Params& more = {});
int AddDeduction(int employee, const QString& code, double amount, const Params& more = {});

struct TestPayLine {
  QString code;
  double amount = 0;
  double days = 0;
  double hours = 0;
  int month_offset = 0;
  Params more;
};

// A line of the current calculation on the employee's own unit; his totals follow.
int AddPayLine(int employee, const TestPayLine& line);

// The key of a month's A_ARCPRM row, which is made as a copy of the open month's when there is
// none.
int MonthRatesKey(QDate month);
// The employee's A_ARC row of that month, a copy of his row as it is now, with these lines. The
// totals follow from the lines, and the worked days and hours from the "01" lines.
int AddClosedMonth(int employee, QDate month, const std::vector<TestPayLine>& lines = {},
                   const Params& more = {});

// So many more employees like the model, each with his lines of the open month and his closed
// months: a company of a size to time the reports on. Their time-sheet numbers follow the model's
// and their personal codes differ.
void CloneEmployee(int model, int copies);

// Each value goes to the parameters row and to the open month's A_ARCPRM row, whichever have its
// column, so this sets the program's switches too.
void SetRates(const Params& values);
// Moves only the parameters row, and gives the month its rates.
void MoveOpenMonth(QDate month);

// A public holiday; empties the schedule caches.
int AddHoliday(QDate date, const Params& more = {});

// Fills in the company: SIA "Ozols", 40003000001, Brīvības iela 1, Rīga, and so on.
void SetCompany(const Params& more = {});
int AddCompanyAccount(const QString& iban = "LV80BANK0000435195001",
                      const QString& bank = "Pirmā banka", const QString& swift = "BANKLV2X");

}  // namespace meldrux
