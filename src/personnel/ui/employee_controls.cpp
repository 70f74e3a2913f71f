#include "personnel/ui/employee_controls.h"

#include <QRegularExpressionValidator>

#include "core/employee_record.h"
#include "platform/widgets/commands.h"

namespace meldrux {

DbEdit* EmployeeEdit(const QString& field) { return new DbEdit(CurrentEmployee(), field); }

DbEdit* ThirdDecimalEdit(const QString& field) {
  DbEdit* edit = EmployeeEdit(field);
  edit->SetWidth(2);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]?"), edit));
  edit->setToolTip("Trešā zīme aiz komata");
  return edit;
}

QLabel* DialogHeading(const QString& text) {
  auto* label = new QLabel(text);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

void FollowField(QObject* owner, const QString& field, const std::function<void()>& show) {
  On(&CurrentEmployee(), &DataSet::ValueChanged, owner, [field, show](const QString& changed) {
    if (changed.isEmpty() || changed == field) show();
  });
  show();
}

void RequireEmployeeNames() {
  DataSet& employee = CurrentEmployee();
  employee.Flush();
  if (const auto fault = EmployeeNameFault(employee)) {
    emit employee.FieldRefused(fault->Field());
    throw *fault;
  }
}

void RequireSavedEmployee() {
  if (CurrentEmployee().IsEmpty()) throw Abort();
  if (CurrentEmployee().IsInserting()) throw Error("Vispirms jāsaglabā izmaiņas...");
}

}  // namespace meldrux
