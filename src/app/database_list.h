#pragma once

#include <QString>
#include <QStringList>

// The databases that the login offers, each under a name of the user's choice.

namespace meldrux {

QStringList ListedDatabases();
// Empty when the name is not listed.
QString ListedDatabasePath(const QString& name);

// Lists a file or "host:file". A database that does not exist is made, open on the current month;
// one that does is never overwritten, and neither is a name that stands for another.
void AddDatabase(const QString& name, const QString& path);

// At the first start: lists a database in the user's data folder.
void EnsureDatabaseListed();

// Older installations kept each database as "name (path)", beside the values "count" and "current".
void MigrateDbRegistryList();

}  // namespace meldrux
