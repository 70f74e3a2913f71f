#include "app/ui/password_form.h"

#include <QFileInfo>
#include <QScreen>

#include "app/database_list.h"
#include "app/ui/start_form.h"
#include "core/data_module.h"
#include "core/rights.h"
#include "platform/host/prompts.h"
#include "platform/host/settings.h"
#include "platform/widgets/capitals.h"

namespace meldrux {
namespace {

constexpr char kLastUser[] = "last_user";
constexpr char kLastDatabase[] = "datu_bazes_index";

}  // namespace

TPasswordForm::TPasswordForm(QWidget* owner) : Dialog(owner, "PasswordForm", "Paroles ievads") {
  UserEdit->setValidator(new Capitals(this));
  UserEdit->setMinimumWidth(CharactersWide(this, 32));
  PasswordEdit->setEchoMode(QLineEdit::Password);
  cbDatBazes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  SetBody(
      Form({{"Datu bāzes:", cbDatBazes}, {"Lietotāja vārds", UserEdit}, {"Parole", PasswordEdit}}),
      {.accept = {.name = "OkBitBtn", .text = "&Ok"},
       .cancel = {.name = "AtliktBitBtn", .text = "&Iziet"}});
  layout()->addWidget(StatusBar1);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool TPasswordForm::LogIn() {
  only_confirming_ = false;
  return ShowModal() && LoginOk;
}

bool TPasswordForm::ConfirmUser() {
  only_confirming_ = true;
  return ShowModal() && LoginOk;
}

void TPasswordForm::OnShow() {
  LoginOk = false;
  StatusBar1->clear();
  cbDatBazes->clear();
  cbDatBazes->addItems(ListedDatabases());
  // A confirmation is the logged-in user's own: neither the database nor the name can change.
  cbDatBazes->setEnabled(!only_confirming_);
  UserEdit->setEnabled(!only_confirming_);
  if (only_confirming_) {
    cbDatBazes->setCurrentIndex(cbDatBazes->findText(DataUnitXE().DbTitle));
  } else if (RegValueExists(kLastDatabase)) {
    cbDatBazes->setCurrentIndex(RegReadInt(kLastDatabase));
  }

  const QString user = only_confirming_ ? DataUnitXE().UserName : RegReadString(kLastUser);
  UserEdit->setText(user.isEmpty() ? kAdministrator : user);
  PasswordEdit->clear();
  (user.isEmpty() && !only_confirming_ ? UserEdit : PasswordEdit)->setFocus();

  if (const QWidget* splash = ExistingWindow<TStartForm>()) {
    // Just below the splash, unless that is off a small screen.
    const QRect above = splash->frameGeometry();
    const QRect desktop = splash->screen()->availableGeometry();
    const QSize size = sizeHint();
    move(above.center().x() - size.width() / 2,
         std::min(above.bottom() + 1, desktop.bottom() + 1 - size.height()));
  }
}

bool TPasswordForm::OnAccept() {
  StatusBar1->clear();
  LoginResult result{};
  // The user may try again, or choose another database.
  if (!Guarded([&] { result = CheckEntry(); })) {
    cbDatBazes->setFocus();
    return false;
  }

  if (result == LoginResult::UnknownUser) {
    if (!UserEdit->text().isEmpty())
      StatusBar1->setText("Šāds lietotājs nav reģistrēts sistēmā !!!");
    Refuse("Tāds lietotājs neeksistē!", UserEdit);
  } else if (result == LoginResult::WrongPassword) {
    Refuse("Nepareizi ievadīta parole!", PasswordEdit);
  } else {
    PasswordEdit->clear();
    LoginOk = true;
  }
  return LoginOk;
}

LoginResult TPasswordForm::CheckEntry() {
  const QString name = only_confirming_ ? DataUnitXE().UserName : UserEdit->text().trimmed();
  if (!only_confirming_) {
    ChosenDbName = cbDatBazes->currentText();
    const DbAddress address = PayrollAddress(ListedDatabasePath(ChosenDbName));
    if (!address.IsOnServer() && QFileInfo(address.path).isFile() && !IsWithinReach(address.path)) {
      // A file of another folder needs a new start: it begins with this choice.
      RegWriteString(name, kLastUser);
      RegWriteInt(cbDatBazes->currentIndex(), kLastDatabase);
      throw Error(QString("Datu bāze \"%1\" ir citā mapē nekā tā, kas jau tika atvērta. Aizveriet "
                          "programmu un sāciet to no jauna: tā sāksies ar šo datu bāzi.")
                      .arg(ChosenDbName));
    }
    Db().Connect(address);
  }
  const LoginResult result = CheckUser(name, PasswordEdit->text());
  const bool accepted = result == LoginResult::Accepted;
  if (!only_confirming_) {
    RegWriteString(name, kLastUser);
    RegWriteInt(cbDatBazes->currentIndex(), kLastDatabase);
    accepted ? BecomeUser(name) : Db().Disconnect();
  }
  if (accepted) AuditLogin(name);
  return result;
}

void TPasswordForm::Refuse(const QString& message, QLineEdit* field) {
  ShowError(message);
  field->selectAll();
  field->setFocus();
}

}  // namespace meldrux
