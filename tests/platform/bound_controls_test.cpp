#include "platform/people.h"
#include "platform/widgets/db_controls.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/window.h"

namespace meldrux {
namespace {

using testing::ElementsAre;

class PeopleWindow : public People {
 protected:
  PeopleWindow() {
    people.SetAutoEdit(true);
    people.Options("PAY").mask = "#0.00";
    auto* code = new DbEdit(people, "CODE");
    code->setInputMask("99-99");
    SetContent(
        &window,
        VBox(
            {grid,
             Form({{"Vārds", new DbEdit(people, "NAME")},
                   {"Kods", code},
                   {"Alga", new DbEdit(people, "PAY")},
                   {"Dzimis", new DbEdit(people, "BORN")},
                   {"Vieta", new DbLookup(people, "ISUNIT", "SELECT ISN, NAME FROM UNIT")},
                   {"", new DbCheckBox(people, "HOURLY", "Stundu likme")},
                   {"", new DbRadioGroup(people, "KIDS", "Bērni", {{"Nav", 0}, {"Divi", 2}}, 2)},
                   {"Piezīmes", new DbMemo(people, "NOTES")}}),
             HBox({Button({.name = "Save", .text = "Saglabāt", .run = [&] { people.Post(); }}),
                   Button({.name = "Undo", .text = "Atcelt", .run = [&] { people.Cancel(); }})})}));
    window.Show();
  }

  QStringList Grid() { return GridTexts(window, "Grid"); }

  Window window{nullptr, "PeopleWindow", "Cilvēki"};
  DbGrid* grid = new DbGrid(
      "Grid", people, {{"NAME", "Vārds"}, {.field = "PAY", .title = "Alga", .editable = true}});
};

TEST_F(PeopleWindow, WhatIsEnteredIsSavedAndNothingElseChanges) {
  const QString days = "\n\r  \n ";
  Db().Update("PERSON", 1, {{"DAYS", days}});
  people.Reopen();

  Type(window, "NAME", "Ķēķīte");
  Type(window, "CODE", "1234");
  Type(window, "BORN", "1.2.85");
  Choose(window, "ISUNIT", "Veikals");
  Check(window, "HOURLY");
  Choose(window, "KIDS", "Divi");
  Type(window, "NOTES", "Ļoti čakla");
  Type(window, "PAY", "12.5");
  Click(window, "Save");
  Snapshot(window);

  const Row saved = other.SelectOne("SELECT * FROM PERSON WHERE ISN = 1");
  QStringList texts;
  for (const QVariant& value : saved.Values()) texts << ValueText(value);
  EXPECT_THAT(texts, ElementsAre("1", "2", "Ķēķīte", "12-34", days, "12,5", "2", "T", "01.02.1985",
                                 "", "Ļoti čakla"));
  EXPECT_THAT(Grid(), ElementsAre("Ķēķīte|12,50", "Česlavs|1100,50"));
}

TEST_F(PeopleWindow, AValueThatDoesNotFitIsRefusedByNameAndStays) {
  const struct {
    const char *field, *typed, *message;
  } cases[] = {
      {"NAME", "Vienpadsmit", "Laukā \"Vārds\" drīkst būt ne vairāk kā 10 rakstzīmes."},
      {"NAME", "Иван", "Laukā \"Vārds\" nevar saglabāt rakstzīmi \"И\"."},
      {"NAME", "", "Lauks \"Vārds\" ir jāaizpilda."},
      {"PAY", "12,5,", "Laukā \"Alga\" ir jāievada skaitlis."},
      {"PAY", "99999999999999999999", "Laukā \"Alga\" ievadītais skaitlis ir pārāk liels."},
      {"PAY", "-999 999 999 999,99", "Laukā \"Alga\" ievadītais skaitlis ir pārāk liels."},
      {"BORN", "30.02.2024", "Laukā \"Dzimis\" ir jāievada datums"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Type(window, c.field, c.typed);
    user.Expect(c.message);
    Click(window, "Save");
    EXPECT_EQ(TextOf(window, c.field), c.typed);
    EXPECT_EQ(window.focusWidget()->objectName(), c.field);

    user.Expect(c.message);
    Choose(window, "Grid", "Česlavs");
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->currentIndex().row(), 0);
    Click(window, "Undo");
    EXPECT_THAT(Grid(), ElementsAre("Zane|900,00", "Česlavs|1100,50"));
  }
}

TEST_F(PeopleWindow, TheGridMovesTheRowAndEditsInPlace) {
  Choose(window, "Grid", "1100,50");
  EXPECT_EQ(TextOf(window, "NAME") + TextOf(window, "ISUNIT"), "ČeslavsVeikals");

  TypeKeys(window, "7x");
  user.Expect("ir jāievada skaitlis");
  Press(window, Qt::Key_Return);
  Press(window, Qt::Key_Backspace);
  Press(window, Qt::Key_Return);
  Press(window, Qt::Key_Up);
  EXPECT_EQ(other.SelectValue("SELECT PAY FROM PERSON WHERE ISN = 2").toDouble(), 7);

  people.Delete();
  EXPECT_THAT(Grid(), ElementsAre("Česlavs|7,00"));
  EXPECT_EQ(TextOf(window, "PAY"), "7,00");
}

TEST_F(PeopleWindow, ControlsTakeNothingWithoutThePermission) {
  people.SetPermission([](DataSet::Change) { return false; });
  Type(window, "NAME", "Cita");
  Choose(window, "ISUNIT", "Veikals");
  Choose(window, "KIDS", "Divi");
  Check(window, "HOURLY");

  EXPECT_FALSE(people.IsEditing());
  EXPECT_EQ(TextOf(window, "NAME") + TextOf(window, "ISUNIT"), "ZaneCehs");
  EXPECT_EQ(Find<RadioGroup>(window, "KIDS").Index(), 0);
  EXPECT_FALSE(Find<QCheckBox>(window, "HOURLY").isChecked());
}

TEST_F(PeopleWindow, AStoredLayoutServesOnlyTheColumnsItWasStoredFor) {
  grid->horizontalHeader()->moveSection(1, 0);
  grid->setColumnWidth(1, 77);
  SaveGridSetup(grid);

  DbGrid same("Grid", people, {{"NAME"}, {"PAY"}});
  LoadGridSetup(&same);
  EXPECT_EQ(same.horizontalHeader()->logicalIndex(0), 1);
  EXPECT_EQ(same.columnWidth(1), 77);

  DbGrid wider("Grid", people, {{"NAME"}, {"PAY"}, {"BORN"}});
  LoadGridSetup(&wider);
  EXPECT_EQ(wider.horizontalHeader()->logicalIndex(0), 0);
}

TEST_F(PeopleWindow, TenThousandRowsCostOneStatement) {
  Db().ExecuteScript(R"(SET TERM ^ ; EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN
      WHILE (I < 10000) DO BEGIN INSERT INTO PERSON (NAME, PAY) VALUES ('N' || :I, :I); I = I + 1; END
      END^)");
  const qint64 before = Db().StatementCount();
  QElapsedTimer timer;
  timer.start();
  people.Reopen();
  people.Last();
  window.grab();
  RecordProperty("milliseconds", static_cast<int>(timer.elapsed()));
  EXPECT_EQ(Db().StatementCount() - before, 1);
  EXPECT_EQ(grid->currentIndex().data().toString(), "N9999");
}

TEST_F(PeopleWindow, ADialogStaysOpenWhenItsWorkFails) {
  struct Failing : Dialog {
    Failing() : Dialog(nullptr, "Failing", "") { SetBody(Form({{"No", from}})); }
    bool OnAccept() override { return from->Date().isValid(); }
    DateEdit* from = new DateEdit("From");
  } dialog;

  WhenShown("Failing", [&](QWidget& shown) {
    Type(shown, "From", "32.01.2024");
    user.Expect("Laukā \"No\" ir jāievada datums");
    Press(shown, Qt::Key_Return);
    EXPECT_TRUE(shown.isVisible());
    Type(shown, "From", "31012024");
    Press(shown, Qt::Key_Return);
  });
  EXPECT_TRUE(dialog.ShowModal());
  EXPECT_EQ(dialog.from->text(), "31.01.2024");
}

}  // namespace
}  // namespace meldrux
