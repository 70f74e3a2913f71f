#pragma once

#include <QButtonGroup>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/db/record.h"

// Controls for values that no data set holds. A wrong entry is refused when the value is asked
// for, with an Error that names the control by its label in a Form, and the text stays.

namespace meldrux {

// A line edit as wide as its kind of value needs.
class ValueEdit : public QLineEdit {
 public:
  // Numbers stand right, dates get a calendar, and short texts stay short.
  void SuitTo(const Column& column);
  // In characters; 0 takes the room there is.
  void SetWidth(int characters);

  QSize sizeHint() const override;

 protected:
  // The text as a value of that type, NULL when blank.
  QVariant Parsed(ColumnType type);
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Fit(int characters);
  void ShowCalendar();

  QAction* calendar_ = nullptr;
  int characters_ = 0;
  bool has_own_width_ = false;
};

class DateEdit : public ValueEdit {
  Q_OBJECT

 public:
  explicit DateEdit(const QString& name);

  // No date when it is empty.
  QDate Date() { return Parsed(ColumnType::Date).toDate(); }
  void SetDate(QDate date);

 signals:
  // The text has become a whole date.
  void DateChanged(QDate date);
};

class NumberEdit : public ValueEdit {
 public:
  // `mask` is for FormatMask.
  explicit NumberEdit(const QString& name, const QString& mask = {});

  // Both give 0 when it is empty.
  double Number() { return Parsed(ColumnType::Number).toDouble(); }
  int Integer() { return Parsed(ColumnType::Integer).toInt(); }
  void SetNumber(double value);

 private:
  QString mask_;
};

class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  // Without a title it has no frame. The items fill `columns` columns, each from the top.
  RadioGroup(const QString& name, const QString& title, const QStringList& items, int columns = 1);

  // -1 when none is chosen, as at first.
  int Index() const { return buttons_.checkedId(); }
  void SetIndex(int index);
  QAbstractButton* Item(int index) const { return buttons_.button(index); }

 signals:
  // By the user or by the program.
  void IndexChanged(int index);

 private:
  QButtonGroup buttons_;
};

}  // namespace meldrux
