#include "import/row_lock.h"

#include "platform/db/database.h"

namespace meldrux {

void HoldEmployee(int employee) {
  Db().Select("SELECT isn FROM n_kadri WHERE isn = :isn WITH LOCK", {{"isn", employee}});
}

}  // namespace meldrux
