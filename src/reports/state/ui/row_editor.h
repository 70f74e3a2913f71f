#pragma once

#include "platform/widgets/db_grid.h"
#include "platform/widgets/window.h"

namespace meldrux {

// Lets the user look through a report's rows, and change them, before the report is made.
class TEditDataSetForm : public Window {
 public:
  explicit TEditDataSetForm(QWidget* owner);

  // The rows as they are when the user closes the window. The database is never changed.
  Rows Edit(const Rows& rows);

 protected:
  bool CanClose() override;

 private:
  QWidget* MakeNavigator();

  Rows as_given_;  // What "Atjaunot" goes back to.
  DataSet DataSetToEdit;
  DbGrid* grid_;
};

inline TEditDataSetForm* CheckEditDataSetForm(QWidget* owner) {
  return SingleWindow<TEditDataSetForm>(owner);
}

}  // namespace meldrux
