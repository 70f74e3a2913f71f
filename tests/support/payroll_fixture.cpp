#include "support/payroll_fixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLockFile>

#include "core/database_creation.h"
#include "core/months.h"

namespace meldrux {
namespace {

// Creating a database takes a second and copying one next to nothing, so the first test to need it
// leaves a model beside the test programs, named after the scripts that made it. The model is made
// in the test's own folder and then copied there, as a program keeps the locks of one folder only.
QString ModelDatabase(const QString& workshop) {
  const QByteArray version = QCryptographicHash::hash(PayrollSchemaScripts().join(u'\n').toUtf8(),
                                                      QCryptographicHash::Sha1);
  const QString path = QString("%1/payroll-%2.fdb")
                           .arg(QCoreApplication::applicationDirPath(), version.toHex().left(12));
  QLockFile lock(path + ".lock");
  lock.lock();
  if (!QFile::exists(path)) {
    const QString made = workshop + "/model.fdb";
    const QString aside = path + ".part";
    CreatePayrollDatabase(made, Today());
    QFile::remove(aside);
    if (!QFile::copy(made, aside) || !QFile::rename(aside, path)) {
      throw Error("Cannot keep the model database");
    }
    QFile::remove(made);
  }
  return path;
}

}  // namespace

PayrollTest::PayrollTest(QDate open_month) {
  clock.now.setDate(MonthStart(open_month).addDays(19));
  const QString model = ModelDatabase(QFileInfo(database_path).absolutePath());
  if (!QFile::copy(model, database_path)) throw Error("Cannot copy the model database");

  DbAddress address = PayrollAddress(database_path);
  address.forced_writes = false;
  Db().Connect(address);
  SetFirstMonth(Db(), open_month);
  data_module.N_ISI.Open();
  data_module.PrmTable.Open();
  data_module.UserName = kAdministrator;
}

void PayrollTest::LogInWith(const std::vector<std::pair<Right, QString>>& rights) {
  data_module.UserName = "ILZE";
  data_module.RightsRtypes.clear();
  for (const auto& [right, letters] : rights) {
    data_module.RightsRtypes[static_cast<int>(right)] = letters;
  }
}

}  // namespace meldrux
