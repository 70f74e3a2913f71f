#pragma once

#include <QCheckBox>
#include <QListWidget>
#include <QTreeWidget>
#include <array>

#include "platform/widgets/window.h"

namespace meldrux {

// The program's users, and what each of them may do.
class TLietotajuTiesibas : public Window {
 public:
  explicit TLietotajuTiesibas(QWidget* owner);

 protected:
  void OnShow() override { FillUsersList(0); }

 private:
  // View, edit, new and delete: the order of the letters.
  using LetterBoxes = std::array<QCheckBox*, 4>;

  QLayout* UsersColumn();
  QAction* UserAction(Command command);
  int SelectedUserIsn() const;
  void FillUsersList(int selected_key);
  void FillRightsLists();
  bool MayChangeSelectedUser() const;
  void UpdateRightButtons();
  void ShowLetters();
  void EditUser(int key);
  void DeleteSelectedUser();
  void GrantSelected();
  void SaveLetters();
  void RemoveSelected();

  QTreeWidget* UsersListView = Named<QTreeWidget>("UsersListView");
  QListWidget* IzveletsList = Named<QListWidget>("IzveletsList");
  QListWidget* NeizveletsList = Named<QListWidget>("NeizveletsList");
  const LetterBoxes chosen_letters_ = {
      Named<QCheckBox>("IzvSkatit", "Skatīt"), Named<QCheckBox>("IzvKoriget", "Koriģēt"),
      Named<QCheckBox>("IzvJauns", "Jauns"), Named<QCheckBox>("IzvDzest", "Dzest")};
  const LetterBoxes new_letters_ = {
      Named<QCheckBox>("NeizvSkatit", "Skatīt"), Named<QCheckBox>("NeizvEdit", "Koriģēt"),
      Named<QCheckBox>("NeizvNew", "Jauns"), Named<QCheckBox>("NeizvDelete", "Dzēst")};
  QPushButton* btSaveRights = Button(
      {.name = "btSaveRights", .text = "Saglabāt iespējas", .icon = "document-save", .run = [this] {
         SaveLetters();
       }});
  QPushButton* BitBtn3 =
      Button({.name = "BitBtn3", .text = "Pārvietot", .icon = "go-next", .run = [this] {
                RemoveSelected();
              }});
  QPushButton* BitBtn2 =
      Button({.name = "BitBtn2", .text = "Pārvietot", .icon = "go-previous", .run = [this] {
                GrantSelected();
              }});
  QAction* add_user_ = nullptr;
  QAction* edit_user_ = nullptr;
  QAction* delete_user_ = nullptr;
};

inline TLietotajuTiesibas* CreateLietotajuTiesibas(QWidget* owner) {
  return SingleWindow<TLietotajuTiesibas>(owner);
}

}  // namespace meldrux
