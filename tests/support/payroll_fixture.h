#pragma once

#include "core/rights.h"
#include "support/builders.h"
#include "support/test.h"

namespace meldrux {

// A test on a new payroll database of its own, logged in as the administrator. The database holds
// the starting rows (db/8*.sql) and nothing else; the clock stands on the 20th of the open month.
class PayrollTest : public Test {
 protected:
  explicit PayrollTest(QDate open_month = QDate(2024, 3, 1));

  // Becomes the user "ILZE", who holds only these rights: {{Right::Units, "RW"}}.
  void LogInWith(const std::vector<std::pair<Right, QString>>& rights);

  const QString database_path = folder.File("payroll.fdb");
};

}  // namespace meldrux
