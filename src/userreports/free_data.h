#pragma once

#include <QObject>

#include "platform/db/database.h"

namespace meldrux {

// The user reports: their own small database, which holds the reports and the catalogue of what
// they may show, and the connection on which they read the payroll.
class TFreeData : public QObject {
 public:
  TFreeData();
  ~TFreeData() override;

  // Connects to the report database, and makes it first when it is the user's own and missing.
  // Says what went wrong and gives false when it cannot.
  bool Connect();
  bool IsConnected() const { return FreeDatabase.IsConnected(); }
  // Leaves both databases. The reports user's connection would count as another user of the
  // payroll, who keeps the month from being closed.
  void Disconnect();

  // The text of a column of a report database row, "?" when there is no such row.
  QString GetFieldValue(const QString& table, const QString& field, int isn);

  // The payroll as the reports user sees it, in a read-only transaction. Rolled back after each
  // report, so it always reads what is committed.
  Database& Reports();

  Database FreeDatabase;

 private:
  Database reports_{TransactionKind::ReadOnly};
};

// Made and connected at first use; false, after a message, when it cannot connect.
bool CheckFreeData();
// Only after CheckFreeData has given true.
TFreeData& FreeData();
// Closes the report database and the reports user's connection, as the program ends.
void CloseFreeData();

// The report database that the program makes when the setting names none: beside the payroll
// file, or among the user's data when the payroll is on a server.
QString DefaultFreeDatabasePath();
// The script that makes a report database: its tables and its catalogue.
QString FreeDatabaseScript();
// Makes the report database in that file, or on a server.
void CreateFreeDatabase(const QString& path);
// Brings an older catalogue up to the program's. Commits.
void SeedCatalogue(Database& database);

// The user who runs the reports on the payroll database, and may only read.
inline constexpr char kReportsUser[] = "MELDRUX_REPORTS";
// Gives the reports user what it may read, also of tables added since. Commits.
void GrantReportsUser(Database& payroll);

}  // namespace meldrux
