#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/users.h"
#include "platform/widgets/window.h"

namespace meldrux {

// The login dialog.
class TPasswordForm : public Dialog {
 public:
  explicit TPasswordForm(QWidget* owner);

  // Connects to the database that the user chooses, and makes him the logged-in user.
  bool LogIn();
  // Only asks for a password of the open database. Who is logged in stays so.
  bool ConfirmUser();

  QString TypedUserName() const { return UserEdit->text(); }

  QString ChosenDbName;

 protected:
  void OnShow() override;
  bool OnAccept() override;

 private:
  LoginResult CheckEntry();
  void Refuse(const QString& message, QLineEdit* field);

  QComboBox* cbDatBazes = Named<QComboBox>("cbDatBazes");
  QLineEdit* UserEdit = Named<QLineEdit>("UserEdit");
  QLineEdit* PasswordEdit = Named<QLineEdit>("PasswordEdit");
  QLabel* StatusBar1 = Named<QLabel>("StatusBar1");
  bool LoginOk = false;
  bool only_confirming_ = false;
};

inline TPasswordForm* CheckPasswordForm(QWidget* owner) {
  return SingleWindow<TPasswordForm>(owner);
}

}  // namespace meldrux
