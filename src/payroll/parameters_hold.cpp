#include "payroll/parameters_hold.h"

#include "payroll/month_hold.h"
#include "platform/db/database.h"

namespace meldrux {
namespace {

// The mark that a calculating connection carries for as long as its run goes on.
constexpr char kCalculatingMark[] = "CALCULATION_OF_MONTH";

}  // namespace

bool HoldMonthIfFree() {
  // One attempt: a hold that was let go of while this one waited still leaves a conflict, and the
  // status is then written by whoever held the row.
  if (!HoldStoredCalculation(1)) return false;
  // A run shows its mark while it holds the row, so with the row held none can begin unseen.
  return Db().SelectValue(R"(
             SELECT COUNT(*) FROM MON$CONTEXT_VARIABLES
             WHERE MON$VARIABLE_NAME = :name AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION)",
                          {{"name", kCalculatingMark}})
             .toInt() == 0;
}

}  // namespace meldrux
