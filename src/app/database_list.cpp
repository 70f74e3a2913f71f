#include "app/database_list.h"

#include <QDir>

#include "core/data_module.h"
#include "core/database_creation.h"
#include "platform/host/clock.h"
#include "platform/host/files.h"
#include "platform/host/settings.h"

namespace meldrux {
namespace {

constexpr char kSection[] = "Db";
constexpr char kOldCount[] = "count";
constexpr char kOldCurrent[] = "current";

// The last character of an old entry is its closing bracket.
QString DbListEntryName(const QString& entry) {
  const qsizetype bracket = entry.left(entry.size() - 1).indexOf(u'(', 2);
  return bracket < 0 ? QString() : entry.left(bracket - 1);
}

QString DbListEntryPath(const QString& entry) {
  return entry.left(entry.size() - 1).section(u'(', 1);
}

// A server does not tell a missing database from one it cannot open, but it never overwrites one.
bool Exists(const DbAddress& address) {
  if (!address.IsOnServer()) return QFileInfo::exists(address.path);
  try {
    Database().Connect(address);
    return true;
  } catch (const DbError&) {
    return false;
  }
}

void RequirePayrollDatabase(const DbAddress& address) {
  try {
    Database database;
    database.Connect(address);
    database.SelectOne("SELECT MEN_S FROM N_PRM");
  } catch (const DbError& error) {
    throw Error(QString("\"%1\" nevar atvērt kā algu datu bāzi.").arg(address.path),
                error.Details());
  }
}

}  // namespace

QStringList ListedDatabases() { return RegGetValueNames(kSection); }

QString ListedDatabasePath(const QString& name) { return RegReadString(name, kSection); }

void AddDatabase(const QString& name, const QString& path) {
  if (name.trimmed().isEmpty() || path.isEmpty()) {
    throw Error("Jānorāda datu bāzes nosaukums un ceļš.");
  }
  RequireReadableSettings();
  DbAddress address = PayrollAddress(path);
  if (!address.IsOnServer()) address.path = QDir::cleanPath(QDir().absoluteFilePath(path));

  MigrateDbRegistryList();
  const QString listed = ListedDatabasePath(name);
  if (!listed.isEmpty() && listed != address.path) {
    throw Error(QString("Nosaukums \"%1\" jau ir datu bāzei %2.").arg(name, listed));
  }

  if (Exists(address)) {
    RequirePayrollDatabase(address);
  } else {
    CreatePayrollDatabase(address.path, Today());
  }
  RegWriteString(address.path, name, kSection);
  if (ListedDatabasePath(name) != address.path) {
    throw Error("Neizdevās saglabāt iestatījumus failā " + SettingsFile());
  }
}

void EnsureDatabaseListed() {
  if (ListedDatabases().isEmpty()) AddDatabase("Meldrux", UserDataFolder() + "/meldrux.fdb");
}

void MigrateDbRegistryList() {
  // A database that is named "count" is a text, and reads as -1.
  if (!RegValueExists(kOldCount, kSection)) return;
  if (RegReadInt(kOldCount, kSection) == -1 && RegReadInt(kOldCurrent, kSection) == -1) return;

  // All old values go first: one of them may have the name that a new one is about to get.
  QStringList entries;
  for (const QString& name : ListedDatabases()) {
    if (name != kOldCount && name != kOldCurrent) entries << RegReadString(name, kSection);
    RegDeleteValue(name, kSection);
  }
  for (const QString& entry : entries) {
    RegWriteString(DbListEntryPath(entry), DbListEntryName(entry), kSection);
  }
}

}  // namespace meldrux
