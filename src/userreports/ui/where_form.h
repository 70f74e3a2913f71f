#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

#include "platform/widgets/window.h"

namespace meldrux {

// "Nosacījuma veidotājs": an operator and a value for one catalogue column, with an editor that
// fits the column's type.
class TWhereForm : public Dialog {
 public:
  explicit TWhereForm(QWidget* owner);

  int FieldIsn = 0;
  void SetFieldName(const QString& name);
  // A reference loads the rows of its table, by name.
  void SetFieldType(const QString& type);
  void SetExpression(const QString& expression);
  void SetExample(const QString& value);

  QString GetExpression() const { return ExpressionComboBox->currentText(); }
  QString GetExample() const;

 private:
  void OnShow() override { ShowEditor(); }
  void ShowEditor();

  QString FieldType;
  QLabel* FieldStaticText;
  QComboBox* ExpressionComboBox;
  QLineEdit* ExampleEdit;
  QLineEdit* ExampleMaskEdit;
  QDateEdit* ExampleDateTimePicker;
  QComboBox* ExampleDBLookupComboBox;
  QWidget* ExampleControl = nullptr;
};

TWhereForm* CheckWhereForm(QWidget* owner);

}  // namespace meldrux
