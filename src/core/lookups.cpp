#include "core/lookups.h"

#include "platform/db/database.h"
#include "platform/db/sql_text.h"

namespace meldrux {

QString GetFieldText(const QString& table, const QString& column, int key) {
  const QString sql = "SELECT %1 FROM %2 WHERE ISN = :isn";
  return ValueText(
      Db().SelectValue(sql.arg(CheckedName(column), CheckedName(table)), {{"isn", key}}));
}

QString EmployeeName(int iskadri) {
  const Row card =
      Db().SelectOne("SELECT VARDS, UZVARDS FROM N_KADRI WHERE ISN = :isn", {{"isn", iskadri}});
  return card.Text("VARDS").trimmed() + " " + card.Text("UZVARDS").trimmed();
}

int CountDbConnections() {
  if (Db().SelectValue("SELECT LIET_SKAITS FROM N_PRM").toInt() == 1) return 0;
  // A transaction goes on seeing the connections that it saw first.
  Db().Commit();
  return Db().SelectValue("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0").toInt();
}

int NextTabNumber() { return Db().SelectValue("SELECT MAX(TAB_NR) FROM N_KADRI").toInt() + 1; }

}  // namespace meldrux
