#include <QMenu>

#include "registers/ui/launchers.h"
#include "support/payroll_fixture.h"

namespace meldrux {
namespace {

using testing::ElementsAre;

// What all classifiers share, seen on the positions.
class Positions : public PayrollTest {
 protected:
  Positions() {
    AddRow("N_AMATS", {{"AMATS_KODS", "3313 01"}, {"AMATS_NOS", "Grāmatvedis"}});
    AddRow("N_AMATS", {{"AMATS_KODS", "A8322"}, {"AMATS_NOS", "Šoferis"}});
  }

  QStringList Listed() { return GridTexts(window, "AmatsDBGrid"); }
  static QStringList Log() {
    return ColumnTexts("SELECT DARBIBA || ' ' || ISN_BAZE FROM O_LOG ORDER BY ISN");
  }

  ClassifierWindow& window = *CheckAmatsForm(nullptr);
};

TEST_F(Positions, KeysAloneAddFindEditCancelAndDelete) {
  window.Show();
  Press(window, Qt::Key_F6);
  TypeKeys(window, "7115");
  Press(window, Qt::Key_Tab);
  TypeKeys(window, "Čuguna lējējs");
  Press(window, Qt::Key_F2);
  EXPECT_THAT(Listed(),
              ElementsAre("3|7115|Čuguna lējējs", "1|3313 01|Grāmatvedis", "2|A8322|Šoferis"));
  Snapshot(window);

  Press(window, Qt::Key_Tab);
  Press(window, Qt::Key_Tab);
  TypeKeys(window, "a8");
  Press(window, Qt::Key_Return);
  Press(window, Qt::Key_F4);
  TypeKeys(window, "B1");
  Press(window, Qt::Key_F2);
  EXPECT_EQ(Listed().last(), "2|B1|Šoferis");

  Press(window, Qt::Key_Home, Qt::ControlModifier);
  Press(window, Qt::Key_Down);
  Press(window, Qt::Key_F4);
  TypeKeys(window, "x");
  user.Expect("Atlikt izmaiņas?", Answer::Yes);
  Press(window, Qt::Key_Escape);
  EXPECT_EQ(TextOf(window, "AMATS_KODS"), "3313 01");

  user.Expect("Dzēst ierakstu?", Answer::Yes);
  Press(window, Qt::Key_F8);
  Press(window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
  EXPECT_THAT(Log(), ElementsAre("Pievieno 3", "Labo 2", "Izlabo 2", "Labo 1", "Dzēš 1"));
  EXPECT_EQ(CountRows("N_AMATS"), 2);
}

TEST_F(Positions, AnEmptyListIsLeftWithEscAndItsNewRowDroppedWithCancel) {
  Db().Execute("DELETE FROM N_AMATS");
  Db().Commit();
  window.Show();
  ASSERT_TRUE(Find(window, "Amati_SaglabatSB").isEnabled());  // A new row, ready to be typed into.
  Press(window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());

  window.Show();
  Click(window, "Amati_AtceltSB");
  EXPECT_FALSE(Find(window, "Amati_SaglabatSB").isEnabled());
  EXPECT_THAT(Listed(), ElementsAre());
  Press(window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(CountRows("N_AMATS"), 0);
}

TEST_F(Positions, ATitleClickSortsAndStaysOnTheRow) {
  window.Show();
  ClickTitle(window, "AmatsDBGrid", "AMATS_NOS");
  EXPECT_EQ(Listed().first(), "2|A8322|Šoferis");
  EXPECT_EQ(TextOf(window, "AMATS_NOS"), "Grāmatvedis");
  ClickTitle(window, "AmatsDBGrid", "ISN");
  EXPECT_EQ(Listed().first(), "1|3313 01|Grāmatvedis");
  ClickTitle(window, "AmatsDBGrid", "ISN");
  window.close();
  window.Show();
  EXPECT_EQ(Listed().first(), "2|A8322|Šoferis");
}

TEST_F(Positions, FindByNameTakesAPrefixInItsOwnCaseAndSaysNothingWhenThereIsNone) {
  window.Show();
  const std::pair<const char*, const char*> cases[] = {
      {"Šo", "Šoferis"}, {"grā", "Šoferis"}, {"", "Grāmatvedis"}};
  for (const auto& [typed, found] : cases) {
    Type(window, "FindNOSAUKUMS", typed);
    Press(window, Qt::Key_Return);
    EXPECT_EQ(TextOf(window, "AMATS_NOS"), found) << typed;
  }
}

TEST_F(Positions, TheContextMenuOffersTheCommandsAndTheWayThroughTheList) {
  window.Show();
  QStringList items;
  for (QAction* item : Find<QMenu>(window, "AmatiPM").actions()) {
    if (item->text() == "Pēdējais") item->trigger();
    items << (item->isSeparator() ? "-" : item->text());
  }
  EXPECT_EQ(items.join(" "),
            "Jauns Labot Saglabāt Atcelt Dzēst - Iepriekšējais Nākošais - Pirmais Pēdējais - "
            "Atlikt/Aizvērt");
  EXPECT_EQ(TextOf(window, "AMATS_NOS"), "Šoferis");
}

TEST_F(Positions, ARefusedChangeIsExplainedAndLosesNothing) {
  Hire({.position = "Grāmatvedis"});
  window.Show();
  user.Expect("Dzēst ierakstu?", Answer::Yes);
  user.Expect("tas tiek izmantots");
  Click(window, "Amati_DzestSB");
  EXPECT_EQ(Listed().size(), 2);

  Click(window, "Amati_JaunsSB");
  Type(window, "AMATS_KODS", "9");
  user.Expect("Lauks \"Amata nosaukums\" ir jāaizpilda.");
  Click(window, "Amati_SaglabatSB");
  user.Expect("Vai saglabāt izmaiņas?", Answer::Cancel);
  window.close();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(TextOf(window, "AMATS_KODS"), "9");
  // Neither change was made, so neither is logged.
  EXPECT_THAT(Log(), testing::IsEmpty());
}

TEST_F(Positions, AViewerChangesNothing) {
  LogInWith({{Right::Positions, "R"}});
  window.Show();
  for (const Qt::Key key : {Qt::Key_F6, Qt::Key_F4, Qt::Key_F8}) {
    Press(window, key);
    TypeKeys(window, "x");
    Press(window, Qt::Key_F2);
  }
  EXPECT_THAT(Listed(), ElementsAre("1|3313 01|Grāmatvedis", "2|A8322|Šoferis"));
  EXPECT_THAT(Log(), testing::IsEmpty());
}

TEST_F(Positions, ClosingChoosesTheCurrentRowIfItIsASavedOne) {
  WhenShown("AmatsForm", [](QWidget& list) {
    EXPECT_EQ(TextOf(list, "AMATS_NOS"), "Šoferis");
    Press(list, Qt::Key_PageUp);
    Press(list, Qt::Key_Escape);
  });
  EXPECT_EQ(window.Pick(2), 1);

  WhenShown("AmatsForm", [](QWidget& list) {
    Press(list, Qt::Key_F6);
    list.close();
  });
  EXPECT_EQ(window.Pick(2), std::nullopt);

  Db().Execute("DELETE FROM N_AMATS");
  WhenShown("AmatsForm", [](QWidget& list) {
    EXPECT_TRUE(Find(list, "Amati_SaglabatSB").isEnabled()) << "An empty table starts a new row";
    list.close();
  });
  EXPECT_EQ(window.Pick(2), std::nullopt);
}

}  // namespace
}  // namespace meldrux
