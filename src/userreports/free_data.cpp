#include "userreports/free_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/data_module.h"
#include "platform/db/sql_text.h"
#include "platform/host/files.h"
#include "platform/host/prompts.h"
#include "platform/host/settings.h"

namespace meldrux {
namespace {

constexpr char kSection[] = "Free";
constexpr char kFreeDb[] = "free_db";
constexpr char kReportsPassword[] = "reports_password";
// Raised whenever the catalogue's script changes.
constexpr int kCatalogueVersion = 1;

QPointer<TFreeData>& Module() {
  static QPointer<TFreeData> module;
  return module;
}

QString Script(const QString& name) { return QString::fromUtf8(ReadWholeFile(":/free/" + name)); }

}  // namespace

TFreeData::TFreeData() : QObject(QCoreApplication::instance()) {}

TFreeData::~TFreeData() = default;

bool TFreeData::Connect() {
  if (IsConnected()) return true;
  const bool is_named = RegValueExists(kFreeDb, kSection);
  const QString path = is_named ? RegReadString(kFreeDb, kSection) : DefaultFreeDatabasePath();
  try {
    const DbAddress address = PayrollAddress(path);
    if (is_named && !address.IsOnServer() && !QFile::exists(path)) {
      throw Error(QString("Atskaišu datu bāze \"%1\" nav atrasta.").arg(path));
    }
    if (!is_named && !QFile::exists(path)) CreateFreeDatabase(path);
    FreeDatabase.Connect(address);
    SeedCatalogue(FreeDatabase);
  } catch (const Error& error) {
    FreeDatabase.Disconnect();
    ShowError(QString("Neizdevās atvērt atskaišu datu bāzi \"%1\".\n%2").arg(path, error.what()),
              error.Details());
    return false;
  }
  return true;
}

void TFreeData::Disconnect() {
  reports_.Disconnect();
  FreeDatabase.Disconnect();
}

QString TFreeData::GetFieldValue(const QString& table, const QString& field, int isn) {
  const Row row = FreeDatabase.SelectOne(
      QString("SELECT %1 FROM %2 WHERE ISN = :isn").arg(CheckedName(field), CheckedName(table)),
      {{"isn", isn}});
  return row ? row.Text(field) : QString("?");
}

Database& TFreeData::Reports() {
  const DbAddress& payroll = Db().Address();
  if (!reports_.IsConnected() || reports_.Address().path != payroll.path) {
    DbAddress address{.path = payroll.path, .user = kReportsUser};
    // Embedded, the name alone is enough; a server asks for the password that it was given.
    if (address.IsOnServer()) address.password = RegReadString(kReportsPassword);
    reports_.Connect(address);
  }
  return reports_;
}

bool CheckFreeData() {
  if (!Module()) Module() = new TFreeData;
  return Module()->Connect();
}

TFreeData& FreeData() {
  if (!Module()) throw Error("Atskaišu datu bāze nav atvērta.");
  return *Module();
}

void CloseFreeData() { delete Module().data(); }

QString DefaultFreeDatabasePath() {
  // The engine in the program keeps the locks of one folder only, those of the payroll file that
  // it opened first; so the reports stay beside that file. A payroll on a server leaves the choice
  // open, and they are the user's own.
  const DbAddress& payroll = Db().Address();
  if (payroll.path.isEmpty() || payroll.IsOnServer()) return UserDataFolder() + "/free.fdb";
  return QFileInfo(payroll.path).absoluteDir().filePath("free.fdb");
}

QString FreeDatabaseScript() {
  // Marked with the catalogue's version and committed, so that the file made from it is whole and
  // no workstation seeds the catalogue over it again.
  return Script("01_schema.sql") + "\n" + Script("02_catalogue.sql") +
         QString("\nUPDATE VERSION SET VERSION = %1;\nCOMMIT;\n").arg(kCatalogueVersion);
}

void CreateFreeDatabase(const QString& path) {
  const DbAddress address = PayrollAddress(path);
  const bool is_file = !address.IsOnServer();
  // Made aside under a name of this program's own and moved in whole, so that a failure leaves no
  // half-made file to be opened later, and another user making it at the same moment in a shared
  // folder neither removes ours nor gets it half-made.
  const QString made =
      is_file ? QString("%1.%2.part").arg(path).arg(QCoreApplication::applicationPid()) : path;
  if (is_file) QFile::remove(made);
  Database database;
  database.Create({.path = made, .password = address.password});
  try {
    database.ExecuteScript(Script("01_schema.sql"));
    SeedCatalogue(database);
  } catch (const Error&) {
    database.Drop();
    throw;
  }
  database.Disconnect();
  // A rename never replaces a file: one that another user made meanwhile is the one kept.
  if (is_file && !QFile::rename(made, path)) {
    QFile::remove(made);
    if (!QFile::exists(path)) {
      throw Error(QString("Neizdevās izveidot atskaišu datu bāzi \"%1\".").arg(path));
    }
  }
}

void SeedCatalogue(Database& database) {
  if (database.SelectValue("SELECT MAX(VERSION) FROM VERSION").toInt() >= kCatalogueVersion) {
    return;
  }
  UnitOfWork work(database);
  database.ExecuteScript(Script("02_catalogue.sql"));
  database.Execute("UPDATE VERSION SET VERSION = :version", {{"version", kCatalogueVersion}});
  work.Commit();
}

void GrantReportsUser(Database& payroll) {
  const bool has_procedure =
      payroll
          .SelectValue("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :name",
                       {{"name", "GRANT_REPORTS_USER"}})
          .toInt() > 0;
  if (!has_procedure) {
    payroll.ExecuteScript(QString::fromUtf8(ReadWholeFile(":/db/90_reports_user.sql")));
    return;
  }
  payroll.Execute("EXECUTE PROCEDURE GRANT_REPORTS_USER");
  payroll.Commit();
}

}  // namespace meldrux
