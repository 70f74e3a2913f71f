#pragma once

#include <QToolButton>
#include <QWidget>

#include "platform/db/data_set.h"

namespace meldrux {

// A row of buttons that move through a data set's rows and edit them: first, prior, next, last,
// insert, delete, edit, post and cancel. Each is enabled only when it can do something.
class DbNavigator : public QWidget {
 public:
  DbNavigator(const QString& name, DataSet& rows);

  QToolButton* ButtonNamed(const QString& name) const;

 private:
  void Follow();

  DataSet& rows_;
  std::vector<QToolButton*> buttons_;
};

}  // namespace meldrux
