#pragma once

#include "platform/db/data_set.h"

namespace meldrux {

// Reads those of the data module's rows anew that some window has open.
inline void RefreshOpen(std::initializer_list<DataSet*> shared) {
  for (DataSet* rows : shared) {
    if (rows->IsOpen()) rows->Reopen();
  }
}

}  // namespace meldrux
