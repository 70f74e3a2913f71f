#pragma once

#include <QHash>

#include "platform/db/data_set.h"
#include "platform/host/seam.h"

namespace meldrux {

// The one way to the payroll database: its connection, the rows that many windows share, and who
// is logged in. While one exists it is DataUnitXE(), and its connection is Db().
class TDataUnitXE {
 public:
  // Connects to nothing; that waits for the login.
  TDataUnitXE();
  ~TDataUnitXE();

  // Connects and opens `N_ISI` and `PrmTable`. When it cannot connect, it says so and gives false.
  bool SetDatabaseNameXE(const QString& path);
  // Commits and disconnects.
  void ClosetDatabaseXE();

  // The parameters row, opened when it is not. After SQL of your own on `N_PRM`, Reopen() it.
  DataSet& Parameters();

  Database IBDb_Vudu_XE;

  DataSet N_ISI;        // The company: one row, read only.
  DataSet PrmTable;     // The open month and the program's parameters: one row.
  DataSet ArcPrmTable;  // The rates of every month, oldest first.
  DataSet ArcTable;     // Employees' closed months.
  DataSet SifrsQuery;   // The pay codes, read only.
  DataSet KadriQuery;   // The listed employees; its current row is the program's current employee.

  QString UserName;
  int UserIsn = 0;
  int RightsUserIsn = 0;
  QHash<int, QString> RightsRtypes;  // The user's letters by `N_RIGHTS.KODS`, read at start-up.
  QString DbTitle;
  int AprErrorCount = 0;  // The employees that the running calculation could not calculate.

 private:
  Seam<TDataUnitXE> as_module_{*this};
  Seam<Database> as_database_{IBDb_Vudu_XE};
};

TDataUnitXE& DataUnitXE();

// The first and the last day of the open month, as `PrmTable` has them.
QDate OpenMonth();
QDate OpenMonthEnd();

// A database's path with the account under which the program reaches every database.
DbAddress PayrollAddress(const QString& path);

// The text of `KadriQuery`. It ends in a WHERE clause, so " AND ..." and ORDER BY may follow.
QString EmployeeQuerySql();

}  // namespace meldrux
