#include "core/database_creation.h"

#include <QDir>
#include <QRandomGenerator>

#include "core/data_module.h"
#include "core/months.h"
#include "platform/host/files.h"

namespace meldrux {
namespace {

void Build(const QString& path, QDate open_month) {
  Database database;
  database.Create(PayrollAddress(path));
  try {
    for (const QString& script : PayrollSchemaScripts()) database.ExecuteScript(script);
    SetFirstMonth(database, open_month);
  } catch (const Error&) {
    database.Drop();
    throw;
  }
}

}  // namespace

void CreatePayrollDatabase(const QString& path, QDate open_month) {
  // A server refuses by itself to overwrite a database.
  if (PayrollAddress(path).IsOnServer()) return Build(path, open_month);

  const QFileInfo file(path);
  if (file.exists()) throw Error(QString("Fails \"%1\" jau eksistē.").arg(path));
  const QString failure = QString("Neizdevās izveidot datu bāzi \"%1\".").arg(path);

  // Built aside and moved in whole, so that not even a power cut leaves half a database at `path`.
  // Aside in the same folder: the file keeps the locks of that folder (see LockFolderFor).
  QString aside;
  do {
    aside = file.absoluteDir().filePath(
        QString(".meldrux-new-%1.fdb")
            .arg(static_cast<qulonglong>(QRandomGenerator::global()->generate()), 8, 16,
                 QChar(u'0')));
  } while (QFileInfo::exists(aside));
  QFile made(aside);
  Build(made.fileName(), open_month);
  if (!made.rename(path)) {
    const QString reason = made.errorString();
    made.remove();
    throw Error(failure, reason);
  }
}

QStringList PayrollSchemaScripts() {
  QStringList scripts;
  for (const QFileInfo& file : QDir(":/db").entryInfoList(QDir::Files, QDir::Name)) {
    scripts << QString::fromUtf8(ReadWholeFile(file.filePath()));
  }
  return scripts;
}

void SetFirstMonth(Database& database, QDate month) {
  const Params days = {{"MEN_S", MonthStart(month)}, {"MEN_B", MonthEnd(month)}};
  database.Execute("UPDATE A_ARCPRM SET MEN_S = :MEN_S, MEN_B = :MEN_B", days);
  database.Execute("UPDATE N_PRM SET MEN_S = :MEN_S, MEN_B = :MEN_B", days);
  database.Commit();
}

}  // namespace meldrux
