#include "core/event_kind.h"
#include "core/worktime/work_calendar.h"
#include "registers/schedule_rules.h"
#include "registers/ui/launchers.h"
#include "registers/unit_rules.h"
#include "support/payroll_fixture.h"

namespace meldrux {
namespace {

const QDate kMarch(2024, 3, 1);

class ScheduleWindow : public PayrollTest {
 protected:
  ScheduleWindow() { window.Show(); }

  void Begin(const QString& name, const QString& kind) {
    Press(window, Qt::Key_F6);
    TypeKeys(window, name);
    Choose(window, "DGR_VEIDS", kind);
  }
  void TypeHours(int box, const QString& hours) {
    Type(window, QString("DBEdit%1").arg(box), hours);
  }

  ClassifierWindow& window = *CheckDgrForm(nullptr);
};

TEST_F(ScheduleWindow, TheAverageDayComesFromTheFirstWeek) {
  GetDgrTabele(kReferenceSchedule, kMarch);
  EXPECT_FALSE(Find(window, "DBEdit8").isVisible());
  Begin("Sešas dienas", "2 nedēļu grafiks");
  for (int weekday = 1; weekday <= 5; ++weekday) TypeHours(weekday, "8");
  TypeHours(6, "4");
  TypeHours(7, "0");
  TypeHours(8, "24");
  Press(window, Qt::Key_F2);
  Snapshot(window);

  const Row saved = RowOf("N_DGR", 2);
  EXPECT_EQ(saved.Double("AVG_ST"), 7);  // 44 / 6
  EXPECT_EQ(saved.Text("D1") + saved.Text("S1"), "F");
  EXPECT_EQ(saved.Text("D9") + saved.Text("S9"), "T24");
  EXPECT_EQ(CountRows("N_DGR_TABELE"), 0);
  EXPECT_TRUE(ColumnTexts("SELECT PIEZIMES FROM O_LOG")
                  .first()
                  .startsWith("Darba grafiks: Sešas dienasPirmdiena: T 8Otrdiena: "));

  Press(window, Qt::Key_PageUp);
  EXPECT_FALSE(Find(window, "DBEdit8").isVisible());
}

TEST_F(ScheduleWindow, ARollingOneNumbersItsDaysAndMayNotBeEmpty) {
  Begin("Tukšs", "Slīdošais grafiks");
  Check(window, "DBCheckBox1");
  user.Expect("Slīdošais grafiks nedrīkst būt tukšs!!!");
  Press(window, Qt::Key_F2);
  EXPECT_EQ(CountRows("N_DGR"), 1);
  EXPECT_EQ(CountRows("O_LOG"), 0);

  Begin("Maiņas", "Slīdošais grafiks");
  for (const int box : {1, 3, 8, 14}) TypeHours(box, "12");
  EXPECT_EQ(TextOf(window, "DBCheckBox9"), "3. diena");
  Check(window, "DBCheckBox9", false);
  Press(window, Qt::Key_F2);
  Snapshot(window, "DgrFormRolling");
  EXPECT_EQ(CountRows("N_DGR WHERE S1 = 12 AND S5 = 12 AND S14 = 12 AND S3 IS NULL AND D3 = 'F'"),
            1);
}

TEST(AverageDay, IsTheRoundedMeanOfTheFirstWeeksWorkingDays) {
  // Day 1 is the first Sunday, 9 the second Monday.
  const struct {
    const char* what;
    Params days;
    int hours;
  } cases[] = {
      {"7.5 goes up", {{"D2", "T"}, {"S2", 8}, {"D3", "T"}, {"S3", 7}}, 8},
      {"the second week does not count", {{"D2", "T"}, {"S2", 8}, {"D9", "T"}, {"S9", 12}}, 8},
      {"a day off with hours", {{"D1", "F"}, {"S1", 8}, {"D2", "T"}, {"S2", 6}}, 6},
      {"a working day without hours", {{"D2", "T"}, {"S2", 8}, {"D3", "T"}}, 4},
      {"no working day", {{"S2", 8}}, 0},
  };
  for (const auto& c : cases) {
    Params schedule;
    for (int day = 1; day <= kScheduleDays; ++day) {
      schedule.push_back({ScheduleFlagField(day), Null()});
      schedule.push_back({ScheduleHoursField(day), Null()});
    }
    Row row = Row::Of(schedule);
    for (const Param& day : c.days) row.Set(day);
    EXPECT_EQ(AverageDayHours(row), c.hours) << c.what;
  }
}

TEST(ShiftTimes, AreAnyWholeNumbersAroundAColon) {
  const std::pair<QString, QString> cases[] = {
      {"8", "08:00"},     {"8:", "08:00"},    {"8:5", "08:05"},    {"", "00:00"},
      {"30:75", "30:75"}, {":30", "refused"}, {"8.30", "refused"}, {"8:3:0", "refused"}};
  for (const auto& [typed, expected] : cases) {
    const auto time = ParseShiftTime(typed);
    EXPECT_EQ(time ? FormatShiftTime(*time) : "refused", expected) << typed.toStdString();
  }
}

class UnitWindow : public PayrollTest {
 protected:
  const int office = UnitNamed("Birojs");
  const int store = UnitNamed("Noliktava");
  ClassifierWindow& window = *CheckStrvForm(nullptr);
};

TEST_F(UnitWindow, HoursFollowTheTimesAndTheRestAndAreSavedWithThem) {
  AddRow("N_STRV_TABELE", {{"ISSTRV", store}});
  window.Show();
  Check(window, "IR_DARBA_DIENA1");
  Type(window, "Laiks1edit1", "08:00");
  Type(window, "Laiks2edit1", "17:00");
  Type(window, "Laiks1edit2", "22");
  Type(window, "Laiks2edit2", "6");
  Type(window, "ATPUTAS_STUNDAS", "0,5");
  EXPECT_EQ(TextOf(window, "DARBA_STUNDAS1"), "8,5");
  // A night shift runs to the next morning.
  EXPECT_EQ(TextOf(window, "DARBA_STUNDAS2"), "7,5");
  Check(window, "APMAKSATA_ATPUTA");
  Type(window, "STRV_NOS", "Galvenais birojs");
  EXPECT_EQ(TextOf(window, "Laiks2edit1"), "17:00");
  Snapshot(window);

  user.Expect("Vai saglabāt izmaiņas?", Answer::Yes);
  Press(window, Qt::Key_PageDown);
  EXPECT_EQ(TextOf(window, "Laiks2edit1"), "00:00");
  EXPECT_EQ(RowOf("N_STRV", office).Double("DARBA_STUNDAS1"), 9);
  EXPECT_EQ(RowOf("N_STRV", office).Int("LAIKS2_NO_ST1"), 17);
  EXPECT_EQ(CountRows("N_STRV_TABELE"), 0);
}

TEST_F(UnitWindow, AHalfTypedTimeIsRefusedOnlyAtTheSave) {
  window.Show();
  Type(window, "Laiks1edit3", ":30");
  user.Expect("Laukā \"Trešdien, No\" ir jāievada laiks");
  Press(window, Qt::Key_F2);
  EXPECT_EQ(TextOf(window, "Laiks1edit3"), ":30");
  Press(window, Qt::Key_F3);
  EXPECT_EQ(TextOf(window, "Laiks1edit3"), "00:00");
}

TEST_F(UnitWindow, PickingStartsOnTheCallersUnitAndTheShortChoiceRemembersItsOwn) {
  WhenShown("StrvForm", [](QWidget& list) { Press(list, Qt::Key_Escape); });
  EXPECT_EQ(window.Pick(store), store);

  TStrukturvienibaIzv& choice = *CheckStrukturvienibaIzvForm(nullptr);
  WhenShown("StrukturvienibaIzv", [](QWidget& dialog) {
    Choose(dialog, "StrvDBLookupComboBox", "Noliktava");
    Snapshot(dialog);
  });
  EXPECT_EQ(choice.Pick(), std::nullopt);
  WhenShown("StrukturvienibaIzv", [](QWidget& dialog) { Click(dialog, "OkButton"); });
  EXPECT_EQ(choice.Pick(), store);
}

TEST_F(UnitWindow, AUnitThatSomeoneIsPostedToOrPaidInStays) {
  const int shop = UnitNamed("Veikals");
  const int anna = Hire({.unit = "Noliktava"});
  AddEvent(anna, EventKind::Posting, {{"KODS", office}});
  AddPayLine(anna, {.code = "01", .amount = 100, .more = {{"ISSTRV", shop}}});
  window.Show();
  for (const char* unit : {"Birojs", "Veikals"}) {
    Type(window, "FindNOSAUKUMS", unit);
    Press(window, Qt::Key_Return);
    user.Expect("Dzēst ierakstu?", Answer::Yes);
    user.Expect("tas tiek izmantots");
    Press(window, Qt::Key_F8);
    EXPECT_EQ(TextOf(window, "STRV_NOS"), unit);
  }
  EXPECT_EQ(CountRows("N_STRV"), 3);
}

// The weekly times and the days are controls of their own, so each is tried.
TEST_F(UnitWindow, AViewerChangesNoTimeAndNoDay) {
  LogInWith({{Right::Units, "R"}, {Right::Schedules, "R"}});
  window.Show();
  Type(window, "Laiks1edit1", "09:00");
  Type(window, "ATPUTAS_STUNDAS", "1");
  Check(window, "IR_DARBA_DIENA1");
  Press(window, Qt::Key_F2);
  EXPECT_EQ(TextOf(window, "Laiks1edit1"), "00:00");
  window.close();

  ClassifierWindow& schedules = *CheckDgrForm(nullptr);
  schedules.Show();
  Type(schedules, "DBEdit1", "7");
  Check(schedules, "DBCheckBox2", false);
  Choose(schedules, "DGR_VEIDS", "2 nedēļu grafiks");
  Press(schedules, Qt::Key_F2);
  EXPECT_EQ(TextOf(schedules, "DBEdit1"), "8");
  EXPECT_FALSE(Find(schedules, "DBEdit8").isVisible());
  EXPECT_EQ(CountRows("O_LOG"), 0);
  EXPECT_EQ(CountRows("N_STRV WHERE LAIKS1_NO_ST1 IS NULL AND IR_DARBA_DIENA1 IS NULL"), 2);
  EXPECT_EQ(CountRows("N_DGR WHERE DGR_VEIDS = 0 AND S2 = 8 AND D3 = 'T'"), 1);
}

using HolidayWindow = PayrollTest;

TEST_F(HolidayWindow, AChangeShowsAtOnceInTheSchedulesMonth) {
  const DayString ordinary = GetDgrTabele(kReferenceSchedule, kMarch);
  ClassifierWindow& window = *CheckSvetkiForm(nullptr);
  window.Show();
  Press(window, Qt::Key_F6);
  TypeKeys(window, "Lielā Piektdiena");
  Type(window, "DATUMS", "30.02.2024");
  user.Expect("Laukā \"Datums\" ir jāievada datums");
  Press(window, Qt::Key_F2);
  EXPECT_EQ(TextOf(window, "NOS"), "Lielā Piektdiena");
  Type(window, "DATUMS", "29.03.2024");
  Choose(window, "VEIDS", "Pārnesta darba diena");
  EXPECT_EQ(window.focusWidget()->objectName(), "PARN_DAT");
  Choose(window, "VEIDS", "Darba diena");
  EXPECT_TRUE(Find(window, "DD_STUNDAS").isEnabled());
  EXPECT_FALSE(Find(window, "PARN_DAT").isEnabled());
  Choose(window, "VEIDS", "Svētku diena");
  EXPECT_FALSE(Find(window, "DD_STUNDAS").isEnabled());
  Press(window, Qt::Key_F2);
  Snapshot(window);
  EXPECT_NE(GetDgrTabele(kReferenceSchedule, kMarch), ordinary);

  user.Expect("Dzēst ierakstu?", Answer::Yes);
  Press(window, Qt::Key_F8);
  EXPECT_EQ(GetDgrTabele(kReferenceSchedule, kMarch), ordinary);
}

}  // namespace
}  // namespace meldrux
