#pragma once

#include "core/confirmations.h"

namespace meldrux {

// Reads those of the data module's rows anew that some window has open, without its questions.
inline void RefreshOpen(std::initializer_list<DataSet*> shared) {
  for (DataSet* rows : shared) {
    if (!rows->IsOpen()) continue;
    if (rows->IsEditing() && rows->IsModified()) PostConfirmed(*rows);
    rows->Reopen();
  }
}

}  // namespace meldrux
