#pragma once

#include <QLineEdit>

#include "platform/db/data_set.h"

namespace meldrux {

// Goes to the first row whose field starts with what is typed. Up, Down, Page Up and Page Down move
// through the rows without leaving it.
class SearchEdit : public QLineEdit {
 public:
  SearchEdit(const QString& name, DataSet& rows, const QString& field);

  // Stays on the current row when nothing is found.
  void Search();
  // For a key pressed in the list: a letter or a digit starts a new search, and gives true.
  bool StartWith(const QKeyEvent& press);

 protected:
  void keyPressEvent(QKeyEvent* press) override;

 private:
  DataSet& rows_;
  QString field_;
};

}  // namespace meldrux
