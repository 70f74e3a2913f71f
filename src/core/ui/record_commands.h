#pragma once

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "platform/db/data_set.h"

namespace meldrux {

// The commands of a window that edits the rows of a data set, with their keys and context menu.
// They follow the data set's state; its permission is what enforces the user's rights.
class RecordCommands : public QObject {
 public:
  // One left empty does the plain operation on the data set.
  struct Handlers {
    std::function<void()> add, edit, save, cancel, remove;
    std::function<void()> close;  // Esc, when there is no edit to put aside.
  };

  RecordCommands(QWidget* owner, const QString& menu_name, Handlers handlers);

  // Null disables them all.
  void Follow(DataSet* rows);
  // Gives a window, besides the owner, the keys and the menu. Call it once its controls exist.
  void Serve(QWidget* window);

  QAction *add, *edit, *save, *cancel, *remove;
  QAction *prior, *next, *first, *last, *escape;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowButtons();
  // Whether the user has typed anything into the row being edited.
  bool HoldsTyping() const;

  QPointer<DataSet> rows_;
  QMenu* menu_;
};

}  // namespace meldrux
