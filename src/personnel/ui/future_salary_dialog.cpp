#include "personnel/ui/future_salary_dialog.h"

#include "core/audit.h"
#include "personnel/salary.h"
#include "personnel/ui/employee_controls.h"
#include "personnel/ui/optional_date.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

QString TrueOrFalse(bool value) { return value ? "True" : "False"; }

class TNewVuduForm : public Window {
 public:
  explicit TNewVuduForm(QWidget* owner) : Window(owner, "NewVuduForm", "Jauna alga...") {
    QPushButton* close_button = Button(
        {.name = "CloseBB", .text = "Aizvērt", .icon = "dialog-close", .run = [this] { close(); }});
    SetContent(this, VBox({Form({{"Datums:", date_},
                                 {"Jauna alga:", HBox({EmployeeEdit("NEW_VUDU"),
                                                       ThirdDecimalEdit("NEW_ZIME3"), Stretch()})},
                                 {"", hourly_}}),
                           Stretch(), HBox({Stretch(), close_button})}));
    close_button->setDefault(true);
    On(date_, &OptionalDate::Changed, this, [this] { StoreDate(); });
  }

 private:
  void OnShow() override {
    DataSet& employee = CurrentEmployee();
    const QDate pending = FutureSalaryDate(employee);
    if (pending.isNull() && employee.AcceptsInput()) {
      employee.Edit();
      if (employee.Text("TL").trimmed().isEmpty()) employee.Set("TL", "F");
      employee.Set("NEW_VUDU_TL", employee.Text("TL"));
    }
    date_->SetDate(pending, OpenMonth());
    date_->setEnabled(employee.AcceptsInput());
    Log("Labo", employee.Text("NEW_VUDU_TL"));
  }

  bool CanClose() override {
    CurrentEmployee().Flush();
    if (date_->IsTicked() && date_->Date() != CurrentEmployee().Date("NEW_VUDU_DAT")) StoreDate();
    return true;
  }

  void OnHide() override { Log("Izlabo", TrueOrFalse(hourly_->isChecked())); }

  void StoreDate() {
    const QDate date = date_->Date();
    CurrentEmployee().Edit();
    CurrentEmployee().Set("NEW_VUDU_DAT", date);
  }

  void Log(const QString& action, const QString& hourly) const {
    const DataSet& employee = CurrentEmployee();
    const QString note =
        QString("Jauna alga no. Datums: %1 ieķeksēts: %2 jauna alga: %3 stundu likme: %4")
            .arg(FormatDate(date_->ShownDate()), TrueOrFalse(date_->IsTicked()),
                 FormatMoney(employee.Double("NEW_VUDU")), hourly);
    WriteAuditLog({.action = action, .table = "N_KADRI", .note = note, .key = employee.Key()});
  }

  OptionalDate* date_ = new OptionalDate("DatumsDTP");
  DbCheckBox* hourly_ = new DbCheckBox(CurrentEmployee(), "NEW_VUDU_TL", "Stundu likme");
};

}  // namespace

Window* CheckNewVuduForm(QWidget* owner) { return SingleWindow<TNewVuduForm>(owner); }

}  // namespace meldrux
