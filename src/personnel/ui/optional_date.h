#pragma once

#include <QCheckBox>

#include "platform/widgets/inputs.h"

namespace meldrux {

// A date that counts only while its box is ticked. The box is named like the date, with "Check".
class OptionalDate : public QWidget {
  Q_OBJECT

 public:
  explicit OptionalDate(const QString& name);

  // Ticked on `date`; without one, unticked on `proposal`.
  void SetDate(QDate date, QDate proposal);
  // No date while unticked. Throws when it is ticked and holds none.
  QDate Date();

  bool IsTicked() const { return box_->isChecked(); }
  QDate ShownDate() const;

 signals:
  // By the user.
  void Changed();

 protected:
  void focusInEvent(QFocusEvent*) override;

 private:
  QCheckBox* box_;
  DateEdit* edit_;
};

// Throws when the edit is empty.
QDate RequiredDate(DateEdit& edit);

}  // namespace meldrux
