#pragma once

#include "platform/db/data_set.h"
#include "platform/widgets/commands.h"

namespace meldrux {

// Takes back the choice in a look-up field by storing `none`. Enabled while there is a choice.
inline QToolButton* ClearChoiceButton(const QString& name, DataSet& rows, const QString& field,
                                      const QVariant& none = Null()) {
  QToolButton* button =
      IconButton({.name = name, .text = "Dzēst", .icon = "edit-clear", .run = [&rows, field, none] {
                    rows.Edit();
                    rows.Set(field, none);
                  }});
  On(&rows, &DataSet::ValueChanged, button,
     [&rows, field, button] { button->setEnabled(rows.Int(field) != 0 && rows.AcceptsInput()); });
  return button;
}

}  // namespace meldrux
