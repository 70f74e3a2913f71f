#include "app/users.h"

#include "app/main_form_fixture.h"

namespace meldrux {
namespace {

using testing::ElementsAre;

class Users : public MainFormTest {
 protected:
  Users() { CheckUser(kAdministrator, {}); }

  void InUsersWindow(std::function<void(QWidget&)> work) {
    Open("Lietotāju tiesības", "LietotajuTiesibas", std::move(work));
  }

  static void TypePasswords(QWidget& form, const QString& first, const QString& second) {
    Type(form, "edPsword1", first);
    Type(form, "m_pEdPsw2", second);
  }

  // What others see.
  static QStringList Committed(const QString& sql) {
    Db().Rollback();
    return ColumnTexts(sql);
  }
};

TEST_F(Users, ANewUserNeedsAFreeNameAndAPasswordThatIsKeptSecret) {
  WhenShown("UserForm", [&](QWidget& form) {
    const struct {
      const char *name, *first, *second, *refusal;
    } cases[] = {{"Anna", " ", " ", "Parole nevar būt tukša!"},
                 {"Anna", "a", "A", "Paroles ievads nesakrīt!"},
                 {" ", "a", "a", "nevar būt tukšs"},
                 {" admin", "a", "a", "jau ir reģistrēts"},
                 {"Анна", "a", "a", "rakstzīme"},
                 {" Anna ", "Ābols1č", "Ābols1č", nullptr}};
    for (const auto& c : cases) {
      Type(form, "NameEdit", c.name);
      TypePasswords(form, c.first, c.second);
      c.refusal ? user.Expect(c.refusal) : Snapshot(form);
      Click(form, "OkBitBtn");
    }
  });
  InUsersWindow([](QWidget& window) {
    Trigger(window, "Jauns lietotājs");
    EXPECT_EQ(Find<QTreeWidget>(window, "UsersListView").selectedItems().at(0)->text(0), "Anna");
    WhenShown("UserForm", [](QWidget& form) {
      Type(form, "Full_nameEdit", "Anna Ozola");
      Click(form, "OkBitBtn");
    });
    Choose(window, "UsersListView", "Anna");
    Press(window, Qt::Key_Return);
  });

  EXPECT_THAT(Committed("SELECT FULL_NAME FROM N_USERS WHERE NAME = 'Anna'"),
              ElementsAre("Anna Ozola"));
  EXPECT_EQ(CheckUser("ANNA", "ābols1Č"), LoginResult::Accepted);
  EXPECT_FALSE(ReadWholeFile(database_path).toUpper().contains("BOLS1"));
}

TEST_F(Users, RightsAreGrantedChangedAndTakenAway) {
  SaveUser(0, {.name = "ANNA"});
  const QString grants =
      "SELECT r.KODS || ':' || t.RTYPE FROM O_TIESIBAS t JOIN N_RIGHTS r ON r.ISN = t.ISRIGHT "
      "ORDER BY r.KODS";
  InUsersWindow([&](QWidget& window) {
    EXPECT_FALSE(Find(window, "BitBtn2").isEnabled());
    Choose(window, "UsersListView", "ANNA");
    Choose(window, "NeizveletsList", "Amati");
    Press(window, Qt::Key_Down, Qt::ShiftModifier);  // "Aprēķina atcelšana"
    Check(window, "NeizvSkatit");
    Check(window, "NeizvDelete");
    Click(window, "BitBtn2");
    EXPECT_THAT(Committed(grants), ElementsAre("3:R  D", "54:R  D"));
    EXPECT_EQ(Find<QListWidget>(window, "NeizveletsList").count(), CountRows("N_RIGHTS") - 2);

    Choose(window, "IzveletsList", "Amati");
    Check(window, "IzvKoriget");
    Click(window, "btSaveRights");
    Choose(window, "IzveletsList", "Aprēķina atcelšana");
    EXPECT_FALSE(Find<QCheckBox>(window, "IzvKoriget").isChecked());
    Snapshot(window);
    Click(window, "BitBtn3");
    EXPECT_THAT(Committed(grants), ElementsAre("3:RW D"));

    user.Expect("Dzēst lietotāju?", Answer::Yes);
    Choose(window, "UsersListView", "ANNA");
    Press(window, Qt::Key_Delete);
  });
  EXPECT_THAT(Committed("SELECT NAME FROM N_USERS"), ElementsAre("ADMIN"));
  EXPECT_THAT(Committed(grants), ElementsAre());
}

TEST_F(Users, TheAdministratorStaysAndAViewerChangesNothing) {
  const int administrator = AllUsers().at(0).Int("ISN");
  EXPECT_EQ(ErrorOf([&] { DeleteUser(administrator); }), "Lietotāju ADMIN nevar dzēst!");
  EXPECT_EQ(ErrorOf([&] { SaveUser(administrator, {.name = "BOSS"}); }),
            "Lietotāju ADMIN nevar pārdēvēt!");

  LogInWith({{Right::UserRights, "R  D"}});
  InUsersWindow([](QWidget& window) {
    Choose(window, "UsersListView", "ADMIN");
    for (const Qt::Key key : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Return}) Press(window, key);
    auto& list = Find<QTreeWidget>(window, "UsersListView");
    emit list.doubleClicked(list.currentIndex());
    for (const char* button : {"BitBtn2", "BitBtn3", "btSaveRights"}) {
      EXPECT_FALSE(Find(window, button).isEnabled()) << button;
    }
  });
}

TEST_F(Users, OwnPasswordChangesOnlyAfterTheCurrentOne) {
  BecomeUser(kAdministrator);
  Open("Paroles maiņa", "UserForm", [](QWidget& form) {
    TypePasswords(form, "Žub", "Žub");
    Click(form, "OkBitBtn");
  });
  Open("Paroles maiņa", "UserForm", [](QWidget& form) {
    Type(form, "m_pEdOldPsw", "zub");
    EXPECT_FALSE(Find(form, "edPsword1").isEnabled());
    Snapshot(form, "UserForm_own");
    Click(form, "OkBitBtn");
  });
  Open("Paroles maiņa", "UserForm", [&](QWidget& form) {
    Type(form, "m_pEdOldPsw", "žuB");
    TypePasswords(form, "", "x");
    user.Expect("Ievadītās paroles nesakrīt!");
    Click(form, "OkBitBtn");
    TypePasswords(form, "", "");
    Click(form, "OkBitBtn");
  });
  EXPECT_TRUE(AllUsers().at(0).IsNull("PASW"));
}

}  // namespace
}  // namespace meldrux
