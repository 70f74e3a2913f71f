#include "personnel/ui/employee_card.h"

#include <QMenu>

#include "core/confirmations.h"
#include "core/rights.h"
#include "personnel/employment.h"
#include "personnel/salary.h"
#include "personnel/ui/card_lists.h"
#include "personnel/ui/card_pages.h"
#include "personnel/ui/employee_controls.h"
#include "personnel/ui/future_salary_dialog.h"
#include "personnel/ui/launchers.h"
#include "personnel/ui/photo_window.h"
#include "platform/formats/latvian.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

void OfferGrossSalary() {
  DataSet& employee = CurrentEmployee();
  if (employee.IsEditing()) throw Error("Vispirms jāsaglabā izmaiņas...");
  const double gross = GrossSalaryFromNet(employee.Key());
  if (!AskYesNo("Brutto alga : " + FormatMoney(gross) + "\nIerakstīt kartītē?")) return;
  employee.Edit();
  employee.Set("VUDU", gross);
}

QWidget* MakeSalaryEdits(QWidget* card) {
  auto* menu = Named<QMenu>("SalaryPM", card);
  const auto add = [menu](const char* text, const std::function<void()>& run) {
    Action(menu, {.text = text, .run = [run] {
                    if (HasRight(Right::SeeSalary) && !CurrentEmployee().IsEmpty()) run();
                  }});
  };
  add("Tīrā alga...", OfferGrossSalary);
  add("Jaunā alga no...", [card] { CheckNewVuduForm(card)->ShowModal(); });

  DbEdit* salary = EmployeeEdit("VUDU");
  DbEdit* third_decimal = ThirdDecimalEdit("ZIME3");
  salary->SuggestLabel("Darba alga");
  for (DbEdit* edit : {salary, third_decimal}) {
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(edit, &QWidget::customContextMenuRequested, menu,
                     [=](QPoint place) { menu->popup(edit->mapToGlobal(place)); });
  }
  return Panel(HBox({salary, third_decimal, Stretch()}));
}

}  // namespace

TKarteForm::TKarteForm(QWidget* owner)
    : Window(owner, "KarteForm", "Kartīte"),
      salary_(MakeSalaryEdits(this)),
      vacation_balance_(card::VacationBalanceGroup()),
      photo_button_(Button({.name = "FotoSB", .text = "Foto", .icon = "camera-photo"})) {
  photo_button_->setCheckable(true);
  On(photo_button_, &QPushButton::clicked, this, [this](bool down) { ShowPhoto(down); });
  SetContent(this, Renamed("KartePC",
                           Tabs({{"Darbinieka dati", card::EmploymentPage(salary_)},
                                 {"Personas dati", card::PersonPage()},
                                 {"Izglītība", card::EducationPage()},
                                 {"Citi dati", card::OtherDataPage(photo_button_)},
                                 {"Dokumenti", card::DocumentsPage()},
                                 {"Pielikumi", card::AttachmentsPage()},
                                 {"Aprēķina dati", card::CalculationPage(vacation_balance_)}})));
  RememberPlacement(Placement::Position);

  for (const char* name : {"VARDS", "UZVARDS"}) {
    FollowField(this, name, [this] {
      const DataSet& employee = CurrentEmployee();
      setWindowTitle("Kartīte - " + employee.Text("VARDS") + u' ' + employee.Text("UZVARDS"));
    });
  }
  On(&CurrentEmployee(), &DataSet::CurrentChanged, this,
     [] { ComputeVacationPeriod(CurrentEmployee()); });
  ComputeVacationPeriod(CurrentEmployee());
}

void TKarteForm::OnShow() {
  CurrentEmployee().Reopen();
  BindRecord(this, CurrentEmployee(), GetRightsString(Right::Employees));
  ShowToolsForm();
  salary_->setVisible(HasRight(Right::SeeSalary));
  vacation_balance_->setVisible(HasRight(Right::SeeVacationBalance));
}

bool TKarteForm::CanClose() {
  if (CurrentEmployee().IsEditing()) RequireEmployeeNames();
  return ConfirmSaveChanges(CurrentEmployee(), GetRightsString(Right::Employees));
}

void TKarteForm::OnHide() {
  // Without the card a changed photo would have no toolbar to save it.
  if (photo_) photo_->hide();
  HideToolsForm();
}

void TKarteForm::ShowPhoto(bool shown) {
  if (!photo_) {
    photo_ = SingleWindow<TFotoForm>(parentWidget());
    connect(photo_, &Window::VisibilityChanged, photo_button_, &QPushButton::setChecked);
  }
  shown ? photo_->Show() : photo_->hide();
}

Window* CheckKarteForm(QWidget* owner) { return SingleWindow<TKarteForm>(owner); }

}  // namespace meldrux
