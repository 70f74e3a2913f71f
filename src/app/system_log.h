#pragma once

#include "platform/db/record.h"

namespace meldrux {

// Both ends count. The keys are those of the records acted on; a login has the key 0.
struct SystemLogRange {
  int IsnFrom = 0;
  int IsnTo = 10'000'000;
  QDate DateFrom;
  QDate DateTo;
};

// Rows of `O_LOG`, those of one record together. A user who may not see salaries reads no notes of
// rows about employees, their events or their pay.
Rows ReadSystemLog(const SystemLogRange& range);

}  // namespace meldrux
