#include "app/ui/user_rights_form.h"

#include "app/grants.h"
#include "app/ui/user_form.h"
#include "app/users.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kLettersRole = Qt::UserRole + 1;
constexpr std::array kLetters = {u'R', u'W', u'N', u'D'};

QLayout* Line(std::span<QCheckBox* const> boxes) {
  return HBox({boxes[0], boxes[1], boxes[2], boxes[3], Stretch()});
}

QString TickedLetters(std::span<QCheckBox* const> boxes) {
  QString letters;
  for (size_t i = 0; i < kLetters.size(); ++i)
    letters += boxes[i]->isChecked() ? kLetters[i] : u' ';
  return letters;
}

QList<int> SelectedKeys(const QListWidget* list) {
  QList<int> keys;
  for (const QListWidgetItem* item : list->selectedItems()) keys << item->data(kKeyRole).toInt();
  return keys;
}

}  // namespace

TLietotajuTiesibas::TLietotajuTiesibas(QWidget* owner)
    : Window(owner, "LietotajuTiesibas", "Lietotāju tiesības") {
  for (QListWidget* list : {IzveletsList, NeizveletsList}) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  On(IzveletsList, &QListWidget::currentItemChanged, this, [this] { ShowLetters(); });

  QLayout* chosen = VBox({"Izvēlētās iespējas :", Grow(IzveletsList), Line(chosen_letters_),
                          HBox({btSaveRights, Stretch(), BitBtn3})});
  QLayout* others = VBox({"Neizvēlētās iespējas :", Grow(NeizveletsList), Line(new_letters_),
                          HBox({BitBtn2, Stretch()})});
  QPushButton* close_button = Button(
      {.name = "BitBtn1", .text = "Aizvērt", .icon = "dialog-close", .run = [this] { close(); }});
  SetContent(this, VBox({Grow(HBox({Grow(UsersColumn(), 1), Grow(chosen, 2), Grow(others, 2)})),
                         HBox({Stretch(), close_button})}));
  resize(CharactersWide(this, 136), fontMetrics().height() * 34);
}

QLayout* TLietotajuTiesibas::UsersColumn() {
  UsersListView->setHeaderLabel("Lietotājs");
  UsersListView->setRootIsDecorated(false);
  UsersListView->setContextMenuPolicy(Qt::ActionsContextMenu);
  add_user_ = UserAction({.name = "Jaunslietotjs1",
                          .text = "Jauns lietotājs",
                          .icon = "list-add-user",
                          .key = Qt::Key_Insert,
                          .run = [this] { EditUser(0); }});
  edit_user_ =
      UserAction({.name = "Labot1", .text = "Labot..", .icon = "user-properties", .run = [this] {
                    EditUser(SelectedUserIsn());
                  }});
  edit_user_->setShortcuts({Qt::Key_Return, Qt::Key_Enter});
  delete_user_ = UserAction({.name = "Dzst1",
                             .text = "Dzēst...",
                             .icon = "list-remove-user",
                             .key = Qt::Key_Delete,
                             .run = [this] { DeleteSelectedUser(); }});
  On(UsersListView, &QTreeWidget::itemSelectionChanged, this, [this] { FillRightsLists(); });
  On(UsersListView, &QTreeWidget::doubleClicked, this, [this] {
    if (edit_user_->isEnabled()) edit_user_->trigger();
  });
  return VBox({Grow(UsersListView), HBox({ActionButton("btNewUser", add_user_), Stretch()}),
               HBox({ActionButton("btEditUser", edit_user_),
                     ActionButton("btDeleteUser", delete_user_), Stretch()})});
}

QAction* TLietotajuTiesibas::UserAction(Command command) {
  QAction* action = Action(UsersListView, command);
  action->setShortcutContext(Qt::WidgetShortcut);
  action->setIconText(command.text);
  return action;
}

int TLietotajuTiesibas::SelectedUserIsn() const {
  const QTreeWidgetItem* item = UsersListView->selectedItems().value(0);
  return item ? item->data(0, kKeyRole).toInt() : 0;
}

void TLietotajuTiesibas::FillUsersList(int selected_key) {
  const Rows users = AllUsers();
  UsersListView->clear();
  for (const Row& user : users) {
    auto* item = new QTreeWidgetItem(UsersListView, {user.Text("NAME")});
    item->setData(0, kKeyRole, user.Int("ISN"));
    if (user.Int("ISN") == selected_key) UsersListView->setCurrentItem(item);
  }
  FillRightsLists();
}

void TLietotajuTiesibas::FillRightsLists() {
  IzveletsList->clear();
  NeizveletsList->clear();
  for (const UserRight& right : ReadUserRights(SelectedUserIsn())) {
    auto* item = new QListWidgetItem(right.name, right.letters ? IzveletsList : NeizveletsList);
    item->setData(kKeyRole, right.key);
    item->setData(kLettersRole, right.letters.value_or(QString()));
  }
  ShowLetters();
  UpdateRightButtons();
}

// Asked again at every change, not only by the buttons' state.
bool TLietotajuTiesibas::MayChangeSelectedUser() const {
  return MayAdministerUsers() && SelectedUserIsn() != 0;
}

void TLietotajuTiesibas::UpdateRightButtons() {
  const bool may_change_user = MayChangeSelectedUser();
  add_user_->setEnabled(MayAdministerUsers());
  edit_user_->setEnabled(MayAdministerUsers());
  delete_user_->setEnabled(may_change_user);
  for (QPushButton* button : {btSaveRights, BitBtn2, BitBtn3}) button->setEnabled(may_change_user);
}

void TLietotajuTiesibas::ShowLetters() {
  const QListWidgetItem* item = IzveletsList->currentItem();
  const QString letters = item ? item->data(kLettersRole).toString() : QString();
  for (size_t i = 0; i < kLetters.size(); ++i)
    chosen_letters_[i]->setChecked(letters.contains(kLetters[i]));
}

void TLietotajuTiesibas::EditUser(int key) {
  if (!MayAdministerUsers()) return;
  TUserForm* form = CheckUserForm(this, /*own_password=*/false);
  form->EditUserIsn = key;
  if (form->ShowModal()) FillUsersList(form->EditUserIsn);
}

void TLietotajuTiesibas::DeleteSelectedUser() {
  if (!MayChangeSelectedUser() || !AskYesNo("Dzēst lietotāju?")) return;
  DeleteUser(SelectedUserIsn());
  FillUsersList(0);
}

void TLietotajuTiesibas::GrantSelected() {
  if (!MayChangeSelectedUser()) return;
  WriteUserRights(SelectedUserIsn(), SelectedKeys(NeizveletsList), TickedLetters(new_letters_));
  FillRightsLists();
}

void TLietotajuTiesibas::SaveLetters() {
  if (!MayChangeSelectedUser()) return;
  const QString letters = TickedLetters(chosen_letters_);
  WriteUserRights(SelectedUserIsn(), SelectedKeys(IzveletsList), letters);
  for (QListWidgetItem* item : IzveletsList->selectedItems()) item->setData(kLettersRole, letters);
}

void TLietotajuTiesibas::RemoveSelected() {
  if (!MayChangeSelectedUser()) return;
  DeleteUserRights(SelectedUserIsn(), SelectedKeys(IzveletsList));
  FillRightsLists();
}

}  // namespace meldrux
