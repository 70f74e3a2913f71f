#pragma once

#include <QLineEdit>

#include "platform/widgets/window.h"

namespace meldrux {

// Adds or changes a user; or lets the logged-in user, who knows his password, change it.
class TUserForm : public Dialog {
 public:
  explicit TUserForm(QWidget* owner);

  bool OwnPassword = false;
  int EditUserIsn = 0;  // 0 for a new user, who has his key here once he is saved.

 protected:
  void OnShow() override;
  bool OnAccept() override;

 private:
  void CheckCurrentPassword();
  void SetNewPassword(const QString& text, bool enabled);

  QLineEdit* NameEdit = Named<QLineEdit>("NameEdit");
  QLineEdit* Full_nameEdit = Named<QLineEdit>("Full_nameEdit");
  QLineEdit* m_pEdOldPsw = Named<QLineEdit>("m_pEdOldPsw");
  QLineEdit* edPsword1 = Named<QLineEdit>("edPsword1");
  QLineEdit* m_pEdPsw2 = Named<QLineEdit>("m_pEdPsw2");
  QFormLayout* form_ = nullptr;
  QString StoredPassword;
};

TUserForm* CheckUserForm(QWidget* owner, bool own_password);

}  // namespace meldrux
