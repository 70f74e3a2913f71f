#pragma once

#include "platform/db/data_set.h"

namespace meldrux {

// The `Tag` of a data set while a window shows it. A post that the window's own Save did not start
// (the user moved to another row) is then one to ask about.
inline constexpr int kTagAskToSave = 2;

// Posts because the user said so: no hook asks again.
void PostConfirmed(DataSet& rows);

// For a window about to leave an edited row: asks whether to save it, or drops it without asking
// when `letters` do not allow the change. False when the user wants to stay on the row.
bool ConfirmSaveChanges(DataSet& rows, const QString& letters);

// For `before_post`: asks about a post that the user did not order. "Cancel" is an Abort; "No"
// drops the changes and gives false.
bool ConfirmUnorderedPost(DataSet& rows);

// For `before_delete`: asks "Dzēst ierakstu?"; "No" is an Abort.
void ConfirmDelete();

}  // namespace meldrux
