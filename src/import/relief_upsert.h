#pragma once

#include "core/period.h"
#include "platform/db/record.h"

// Tax reliefs that a file of the state's tax booklets brings: relief events (`A_IZM` of kind 21).
// A relief that the employee already has from the same day is brought up to date rather than
// entered twice, so the same file can be read again.

namespace meldrux {

struct Relief {
  // The columns that tell this relief from his others; a new one gets them too.
  Params markers;
  // For a dependant: only the relief whose text starts so is his; an empty one matches none.
  QString text_prefix;
  QString text;               // Of a new one.
  Params also_inserted;       // Further columns of a new one.
  Params also_updated;        // What an update sets besides its end.
  bool updates_text = false;  // Whether an update writes the text too.
};

// Each relief of his that starts on the period's first day and bears the markers gets the period's
// end; when there is none a new one is entered in the open month. Nothing is committed.
void UpsertRelief(int employee, const Period& period, const Relief& relief);

// Those of his reliefs with the markers that share a day with the period, in the order they start.
Rows ReliefsOverlapping(int employee, const Period& period, const Params& markers);

}  // namespace meldrux
