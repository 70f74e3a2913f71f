#include "core/confirmations.h"

#include <QScopedValueRollback>

#include "core/rights.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

Answer AskToSave() { return AskYesNoCancel("Vai saglabāt izmaiņas?"); }

}  // namespace

void PostConfirmed(DataSet& rows) {
  const QScopedValueRollback ordered(rows.Tag, 0);
  rows.Post();
}

bool ConfirmSaveChanges(DataSet& rows, const QString& letters) {
  if (!rows.IsEditing()) return true;
  const bool may_save = RightsInclude(rows.IsInserting() ? Access::New : Access::Write, letters);
  const Answer answer = may_save ? AskToSave() : Answer::No;
  if (answer == Answer::Yes) PostConfirmed(rows);
  if (answer == Answer::No) rows.Cancel();
  return answer != Answer::Cancel;
}

bool ConfirmUnorderedPost(DataSet& rows) {
  if (rows.Tag != kTagAskToSave) return true;
  const Answer answer = AskToSave();
  if (answer == Answer::Cancel) throw Abort();
  if (answer == Answer::No) rows.Cancel();
  return answer == Answer::Yes;
}

void ConfirmDelete() {
  if (!AskYesNo("Dzēst ierakstu?")) throw Abort();
}

}  // namespace meldrux
