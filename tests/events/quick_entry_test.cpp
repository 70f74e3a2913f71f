#include "events_fixture.h"
#include "personnel/employee_list.h"

namespace meldrux {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kGrid[] = "AtrIevadsDBGrid";
constexpr char kKinds[] = "IzmVeidsDBLookupComboBox";

class QuickEntryTest : public EventsTest {
 protected:
  static QWidget& Open() {
    Window* window = CheckAtrIevadsForm(nullptr);
    window->Show();
    return *window;
  }

  // Each row's surname and amount.
  static QStringList Listed() {
    QStringList rows = GridTexts(Open(), kGrid);
    for (QString& row : rows) row = row.section(u'|', 1, 2);
    return rows;
  }

  static void PressInGrid(Qt::Key key) {
    Find(Open(), kGrid).setFocus();
    Press(Open(), key);
  }

  int janis = Hire({.name = "Jānis", .surname = "Čakste", .unit = "Cehs"});
  int zane = Hire({.name = "Zane", .surname = "Zariņa", .to = QDate(2024, 1, 31)});
  const int bonus = Db().SelectValue("SELECT ISN FROM N_SIFRS WHERE NOS = 'Prēmija'").toInt();
  const int boxes = AddRow("N_GABDAR", {{"NOS", "Kastes"}, {"ISSIFRS", bonus}, {"CENA", 1.5}});
};

TEST_F(QuickEntryTest, ListsEachEventAndEachEmployeeWithoutOne) {
  AddPayment(anna, "01", 1000, {{"IZM_TEXT", "Piemaksa"}});
  AddEvent(anna, EventKind::Payment, {{"KODS", bonus}, {"SUMMA", 216.5}});
  AddEvent(janis, EventKind::Payment,
           {{"KODS", bonus}, {"KODS3", boxes}, {"SUMMA", 18}, {"SUMMA1", 12}});
  AddPayment(zane, "01", 77, {{"DATUMS", QDate(2024, 1, 1)}});

  QWidget& window = Open();
  const auto totals = [&] {
    return TextOf(window, "m_lbIzmSumma") + ", " + TextOf(window, "m_lbIzmSumma1");
  };
  EXPECT_THAT(Listed(), IsEmpty());
  EXPECT_EQ(totals(), "0 EUR, 0 EUR");
  Type(window, "SeekE", "x");
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Return}) Press(window, key);
  for (const Qt::Key key : {Qt::Key_Insert, Qt::Key_Delete}) PressInGrid(key);

  Choose(window, kKinds, "Maksājums");
  EXPECT_THAT(Listed(),
              ElementsAre("Bērziņa|1000,00", "Bērziņa|216,50", "Čakste|18,00", "Zariņa|"));
  EXPECT_EQ(totals(), "1234,5 EUR, 12 EUR");
  Snapshot(window);

  Choose(window, "m_DBCBoxSifrs", "Prēmija");
  Trigger(window, "Nav aprēķināts");
  EXPECT_THAT(Listed(), ElementsAre("Bērziņa|216,50", "Čakste|18,00"));
  Choose(window, "m_DBCBoxGabDarbs", "Kastes");
  EXPECT_THAT(Listed(), ElementsAre("Bērziņa|", "Čakste|18,00"));

  Trigger(window, "Pēc struktūrvienībām");
  EXPECT_THAT(Listed(), IsEmpty());
  Choose(window, "cmbStrv", "Cehs");
  EXPECT_THAT(Listed(), ElementsAre("Čakste|18,00"));
  EXPECT_EQ(totals(), "18 EUR, 12 EUR");

  // The next run starts with the same choices, the unit apart.
  DestroyWindows();
  EXPECT_THAT(Listed(), ElementsAre("Bērziņa|", "Čakste|18,00"));
  EXPECT_EQ(Open().windowTitle(), "Ātrais ievads - strādājošie, nav aprēķināts");
  Choose(Open(), kKinds, "Ieturējums");
  EXPECT_EQ(TextOf(Open(), "m_DBCBoxSifrs") + TextOf(Open(), "m_DBCBoxGabDarbs"), "");
}

TEST_F(QuickEntryTest, ADebtIsEnteredReopenedAndDeletedForTheRowsEmployee) {
  ListEmployees({}, {}, anna);
  QWidget& window = Open();
  Choose(window, kKinds, "Parāds");
  Find(window, kGrid).setFocus();
  TypeKeys(window, "0ča");
  EXPECT_EQ(TextOf(window, "SeekE"), "ča");
  WhenShown("IzmParadsForm", [](QWidget& form) {
    TypeKeys(form, "12,5");
    Press(form, Qt::Key_Return);
  });
  Press(window, Qt::Key_Return);
  EXPECT_THAT(Listed(), ElementsAre("Bērziņa|", "Čakste|12,50", "Zariņa|"));
  const QVariantList entered = Db().SelectOne("SELECT * FROM A_IZM").Values();

  WhenShown("IzmParadsForm", [](QWidget& form) { Click(form, "OkBB"); });
  PressInGrid(Qt::Key_Return);
  EXPECT_EQ(Db().SelectOne("SELECT * FROM A_IZM").Values(), entered);

  for (const Answer answer : {Answer::No, Answer::Yes}) {
    EXPECT_EQ(CountRows("A_IZM"), 1);
    user.Expect("Dzēst ierakstu?", answer);
    PressInGrid(Qt::Key_Delete);
  }
  EXPECT_THAT(Listed(), ElementsAre("Bērziņa|", "Čakste|", "Zariņa|"));
  EXPECT_THAT(ColumnTexts("SELECT TRIM(DARBIBA) FROM O_LOG WHERE BAZE = 'A_IZM' ORDER BY ISN"),
              ElementsAre("Pievieno", "Labo", "Izlabo", "Dzēš"));
}

TEST_F(QuickEntryTest, ANewPaymentStartsWithTheChosenCodeAndItem) {
  Choose(Open(), kKinds, "Maksājums");
  Choose(Open(), "m_DBCBoxSifrs", "Prēmija");
  Choose(Open(), "m_DBCBoxGabDarbs", "Kastes");
  WhenShown("IzmMaksForm", [](QWidget& form) {
    TypeKeys(form, "12");
    Press(form, Qt::Key_Return);
  });
  PressInGrid(Qt::Key_Return);
  EXPECT_THAT(Listed(), ElementsAre("Bērziņa|18,00", "Čakste|", "Zariņa|"));

  WhenShown("IzmMaksForm", [](QWidget& form) {
    EXPECT_EQ(TextOf(form, "GabdarDBLookupComboBox"), "");
    Choose(form, "cmbVeids", "Summa (EUR)");
    EXPECT_EQ(TextOf(form, "SifrsLookupComboBox"), "Prēmija");
  });
  PressInGrid(Qt::Key_Insert);
}

TEST_F(QuickEntryTest, TheRegistersRightsAndRulesHold) {
  Enter(EventKind::BusinessTrip, {{"DAT_S", June(3)}, {"TXT2", "2"}});
  ASSERT_EQ(Days(June(3), June(5)), "KM KM 8");
  LogInWith({{Right::QuickEntry, "R"}, {Right::Events, "RW"}});
  Choose(Open(), kKinds, "Komandējums");
  for (const Qt::Key key : {Qt::Key_Insert, Qt::Key_Delete}) PressInGrid(key);
  EXPECT_EQ(Events(EventKind::BusinessTrip).size(), 1u);

  DataUnitXE().RightsRtypes[static_cast<int>(Right::Events)] = "D";
  user.Expect("Dzēst ierakstu?", Answer::Yes);
  PressInGrid(Qt::Key_Delete);
  EXPECT_EQ(Days(June(3), June(5)), "8 8 8");
}

}  // namespace
}  // namespace meldrux
