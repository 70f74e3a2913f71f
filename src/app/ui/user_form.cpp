#include "app/ui/user_form.h"

#include "app/users.h"

namespace meldrux {
namespace {

constexpr int kNameLength = 30;
constexpr int kFullNameLength = 50;
constexpr int kPasswordLength = 30;
// Stands for a password that stays. It fills the field, so nothing can be typed onto its end.
constexpr char kPlaceholder[] = "411024943174003992024663204731";

}  // namespace

TUserForm::TUserForm(QWidget* owner) : Dialog(owner, "UserForm", "Lietotājs") {
  NameEdit->setMaxLength(kNameLength);
  Full_nameEdit->setMaxLength(kFullNameLength);
  Full_nameEdit->setMinimumWidth(CharactersWide(this, 34));
  for (QLineEdit* password : {m_pEdOldPsw, edPsword1, m_pEdPsw2}) {
    password->setMaxLength(kPasswordLength);
    password->setEchoMode(QLineEdit::Password);
  }
  On(m_pEdOldPsw, &QLineEdit::textEdited, this, [this] { CheckCurrentPassword(); });

  form_ = Form({{"Lietotājs:", NameEdit},
                {"Vārds, uzvārds:", Full_nameEdit},
                {"Esošā parole:", m_pEdOldPsw},
                {"Parole:", edPsword1},
                {"Paroles pārbaude:", m_pEdPsw2}});
  SetBody(form_, {.accept = {.name = "OkBitBtn", .text = "Ok"},
                  .cancel = {.name = "AtliktBitBtn", .text = "Atlikt"}});
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TUserForm::OnShow() {
  const Row user = UserByKey(EditUserIsn);
  StoredPassword = user.Text("PASW");
  NameEdit->setText(user.Text("NAME"));
  NameEdit->setEnabled(!OwnPassword);
  Full_nameEdit->setText(user.Text("FULL_NAME"));
  Full_nameEdit->setEnabled(!OwnPassword);
  m_pEdOldPsw->clear();
  form_->setRowVisible(m_pEdOldPsw, OwnPassword);

  if (OwnPassword) {
    CheckCurrentPassword();  // One who has no password has already typed it.
  } else {
    SetNewPassword(EditUserIsn == 0 ? "" : kPlaceholder, /*enabled=*/true);
    NameEdit->setFocus();
  }
}

void TUserForm::CheckCurrentPassword() {
  const bool known = PasswordMatches(StoredPassword, m_pEdOldPsw->text());
  SetNewPassword(known ? "" : kPlaceholder, /*enabled=*/known);
  (known ? edPsword1 : m_pEdOldPsw)->setFocus();
}

void TUserForm::SetNewPassword(const QString& text, bool enabled) {
  for (QLineEdit* password : {edPsword1, m_pEdPsw2}) {
    password->setText(text);
    password->setEnabled(enabled);
  }
}

bool TUserForm::OnAccept() {
  const bool is_new = EditUserIsn == 0;
  const QString typed = edPsword1->text();
  if (is_new && typed.trimmed().isEmpty()) throw Error("Parole nevar būt tukša!");
  if (typed != m_pEdPsw2->text()) {
    throw Error(is_new ? "Paroles ievads nesakrīt!" : "Ievadītās paroles nesakrīt!");
  }

  const auto password = is_new || typed != kPlaceholder ? std::optional(typed) : std::nullopt;
  if (!OwnPassword) {
    EditUserIsn = SaveUser(
        EditUserIsn,
        {.name = NameEdit->text(), .full_name = Full_nameEdit->text(), .password = password});
  } else if (password) {
    SetUserPassword(EditUserIsn, *password);
  }
  return true;
}

TUserForm* CheckUserForm(QWidget* owner, bool own_password) {
  auto* form = SingleWindow<TUserForm>(owner);
  form->setParent(owner, form->windowFlags());  // Two windows open it.
  form->OwnPassword = own_password;
  return form;
}

}  // namespace meldrux
