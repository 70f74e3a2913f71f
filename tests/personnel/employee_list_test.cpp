#include <QMenu>
#include <QTest>

#include "personnel/employee_windows.h"
#include "platform/host/settings.h"
#include "platform/widgets/db_grid.h"
#include "support/printouts.h"

namespace meldrux {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

class EmployeeList : public EmployeeWindowsTest {
 protected:
  QStringList Listed() const {
    QStringList surnames;
    for (const Row& row : employees.AllRows()) surnames << row.Text("UZVARDS");
    return surnames;
  }

  static QStringList ItemsOf(QWidget& list, const QString& menu) {
    QStringList texts;
    for (const QAction* item : Find<QMenu>(list, menu).actions()) {
      if (!item->isSeparator()) texts << item->text();
    }
    return texts;
  }

  static void WillAskRange(const QString& lower, const QString& upper) {
    WhenShown("NoLidz", [=](QWidget& dialog) {
      Type(dialog, "NoEdit", lower);
      Type(dialog, "LidzEdit", upper);
      Snapshot(dialog);
      Click(dialog, "OkBB");
    });
  }

  const int berzina = Hire({.salary = 1000, .unit = "Cehs"});
  const int cirulis = Hire({.name = "Jānis", .surname = "Cīrulis", .salary = 700});
  const int cakste = Hire({.name = "Ilze",
                           .surname = "Čakste",
                           .salary = 12.5,
                           .hourly = true,
                           .unit = "Cehs",
                           .more = {{"ZIME3", 7}}});
  const int zarins = Hire({.name = "Pēteris", .surname = "Zariņš", .to = {2024, 5, 31}});
};

TEST_F(EmployeeList, ListsEachGroupAndComesBackWithTheLastOne) {
  for (const auto& [employee, gross] : {std::pair{berzina, 1000}, {cirulis, 700}}) {
    AddPayLine(employee, {"01", double(gross)});
    AddPayLine(employee, {"SN", gross * 0.105});
    AddPayLine(employee, {"IN", gross * 0.15});
    AddPayLine(employee, {.code = "01", .amount = 500, .month_offset = 1});
    ChangeRow("N_KADRI", employee, {{"APR_STATUS", 1}});
  }
  QWidget& list = OpenList();
  Snapshot(list);
  EXPECT_THAT(Listed(), ElementsAre("Bērziņa", "Cīrulis", "Čakste", "Zariņš"));

  const std::pair<const char*, QStringList> groups[] = {
      {"StradajosieMenuItem", {"Bērziņa", "Cīrulis", "Čakste"}},
      {"AprekinatiMenuItem", {"Bērziņa", "Cīrulis"}},
      {"NeaprekinatiMenuItem", {"Čakste"}},
      {"AizgajusieMenuItem", {"Zariņš"}}};
  for (const auto& [item, surnames] : groups) {
    Trigger(list, item);
    EXPECT_EQ(Listed(), surnames) << item;
  }

  WillAskRange("700", "999,99");
  Trigger(list, "BrutoMenuItem");
  EXPECT_THAT(Listed(), ElementsAre("Cīrulis"));
  WillAskRange("700", "745");  // Their net pay is 745 and 521.50.
  Trigger(list, "NetoMenuItem");
  EXPECT_THAT(Listed(), ElementsAre("Bērziņa"));

  user.Expect("\"daudz\" nav skaitlis");
  WillAskRange("0", "daudz");
  Trigger(list, "BrutoMenuItem");
  EXPECT_THAT(Listed(), ElementsAre("Bērziņa"));
  EXPECT_TRUE(list.windowTitle().endsWith("Neto alga no 700 līdz 745"));

  DestroyWindows();
  EXPECT_EQ(OpenList().windowTitle(), "Darbinieku saraksts - strādājošie");
  EXPECT_EQ(Listed().size(), 3);
  EXPECT_EQ(RegReadInt("KadriAtlase", "Klasif"), 1);
}

TEST_F(EmployeeList, SortsAndSearchesWithoutLosingTheEmployee) {
  QWidget& list = OpenList();
  Type(list, "MekletEdit", "ča");
  EXPECT_EQ(employees.Key(), cakste);

  ClickTitle(list, "KadriDBGrid", "STRVNOS");
  EXPECT_THAT(Listed(), ElementsAre("Cīrulis", "Zariņš", "Bērziņa", "Čakste"));
  ClickTitle(list, "KadriDBGrid", "STRVNOS");
  EXPECT_THAT(Listed(), ElementsAre("Čakste", "Bērziņa", "Zariņš", "Cīrulis"));
  ClickTitle(list, "KadriDBGrid", "VUDU3");
  EXPECT_TRUE(GridTexts(list, "KadriDBGrid")[0].startsWith("12,507|Ilze Čakste|"));
  EXPECT_EQ(employees.Key(), cakste);

  TypeKeys(list, "ber");  // In the grid: a new search, which no surname matches after the "b".
  EXPECT_EQ(TextOf(list, "MekletEdit"), "ber");
  EXPECT_EQ(employees.Key(), berzina);
  Press(list, Qt::Key_PageUp);
  EXPECT_EQ(employees.Key(), cakste);
}

TEST_F(EmployeeList, ShowsNoSalaryWithoutTheRightToIt) {
  LogInWith({{Right::Employees, "RW"}});
  QWidget& card = OpenCard();
  QWidget& list = Shown("KadriForm");
  EXPECT_TRUE(GridTexts(list, "KadriDBGrid")[0].startsWith("Anna Bērziņa|1|"));
  EXPECT_FALSE(Find(card, "VUDU").isVisible());
  EXPECT_FALSE(Find(card, "ZIME3").isVisible());
  Trigger(card, "Tīrā alga...");

  QTest::mouseDClick(Find<DbGrid>(list, "KadriDBGrid").viewport(), Qt::LeftButton);
  EXPECT_THAT(ItemsOf(list, "ColumnsPM"), Not(Contains("Zoze")));
  Trigger(list, "Tab. nr.");
  EXPECT_TRUE(GridTexts(list, "KadriDBGrid")[0].startsWith("Anna Bērziņa|Cehs|"));
}

TEST_F(EmployeeList, PaintsAMonthsAbsencesAndDescribesTheClickedOne) {
  const auto absent = [](int employee, EventKind kind, QDate from, QDate to, const Param& type) {
    return AddEvent(employee, kind, {{"DAT_S", from}, {"DAT_B", to}, type});
  };
  const int vacation = absent(berzina, EventKind::Vacation, {2024, 5, 27}, {2024, 6, 9},
                              {"KODS1", VacationKind::Annual});
  absent(berzina, EventKind::Vacation, {2024, 6, 17}, {2024, 6, 18},
         {"KODS1", VacationKind::Unpaid});
  absent(cirulis, EventKind::SickLeave, {2024, 6, 12}, {2024, 6, 14}, {"KODS", SickSheetKind::B});
  const int form = AddRow("N_PAVELE", {{"PAV_VEIDS", AddRow("A_DOK_VEIDS", {{"CH_ATVAL", 0}})},
                                       {"PAV_NOS", "Rīkojums"}});
  AddRow("A_DOK", {{"ISPAVELE", form}, {"ISKADRI", cirulis}, {"DOK_NR", "11"}});
  AddRow("A_DOK", {{"ISPAVELE", form},
                   {"ISKADRI", berzina},
                   {"ISIZM", vacation},
                   {"DOK_NR", "12"},
                   {"DOK_DAT", QDate(2024, 5, 20)}});

  QWidget& list = OpenList();
  Click(list, "GrafiksSB");
  Snapshot(list, "KadriForm_vacations");
  auto& grid = Find<DbGrid>(list, "KadriDBGrid2");
  const auto colour = [&](int row, int day) {
    return grid.model()->index(row, day).data(Qt::BackgroundRole);
  };
  EXPECT_EQ(colour(0, 9), QBrush(Qt::darkGreen));
  EXPECT_EQ(colour(1, 12), QBrush(Qt::darkBlue));
  EXPECT_FALSE(colour(0, 10).isValid() || colour(0, 17).isValid() || colour(1, 9).isValid());
  EXPECT_TRUE(grid.isColumnHidden(31));

  Click(list, "MonthSB5");
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                    grid.visualRect(grid.model()->index(0, 31)).center());
  EXPECT_THAT(ItemsOf(list, "AbsencePM"),
              ElementsAre("Kārtējais atvaļinājums", "Periods: 27.05.2024 - 09.06.2024",
                          "Dokuments: Rīkojums", "Dok. nr.: 12", "Dok. dat.: 20.05.2024",
                          "Atvaļinājuma apmaksas aprēķins"));
  Find(list, "AbsencePM").hide();
  WhenShown("DokForm", [](QWidget& documents) { EXPECT_EQ(TextOf(documents, "DOK_NR"), "12"); });
  Trigger(list, "Dok. nr.: 12");

  const Printed pay = ReadPreview([&] { Trigger(list, "Atvaļinājuma apmaksas aprēķins"); });
  pay.Snapshot("vacation_pay_from_the_list");
  EXPECT_TRUE(pay.Has("Atvaļinājums no: | 27.05.2024 | līdz | 09.06.2024"));
  EXPECT_TRUE(
      pay.Has("Saskaņā ar rīkojumu Nr. | 12 | piešķirts ikgadējais apmaksātais atvaļinājums"));
}

TEST_F(EmployeeList, PrintsTheVacationScheduleOfTheChosenMonthForThoseListed) {
  const int liepa = Hire({.name = "Anna", .surname = "Liepa"});
  AddEvent(liepa, EventKind::Vacation,
           {{"KODS1", VacationKind::Annual},
            {"DAT_S", QDate(2024, 5, 30)},
            {"DAT_B", QDate(2024, 6, 2)}});
  Hire({.surname = "Zariņš", .to = {2024, 2, 29}, .more = {{"APR_STATUS", -1}}});
  QWidget& list = OpenList();
  Trigger(list, "StradajosieMenuItem");
  Click(list, "GrafiksSB");
  Click(list, "MonthSB6");
  const Printed printed = ReadPreview([&] { Click(list, "DrukatSB"); });
  EXPECT_EQ(printed.title, "Atvaļinājumu grafiks par 2024.gada Jūniju");
  EXPECT_TRUE(printed.Has("Anna Liepa"));
  EXPECT_FALSE(printed.Has("Zariņš"));
  printed.Snapshot("vacation_schedule_from_the_list");
}

TEST_F(EmployeeList, StaysOpenWhileTheCardRefusesToClose) {
  QWidget& card = OpenCard();
  QWidget& list = Shown("KadriForm");
  Type(card, "UZVARDS", " ");
  user.Expect("Ir jāievada uzvārds!");
  EXPECT_FALSE(list.close());

  Type(card, "UZVARDS", "Kalna");
  user.Expect("Vai saglabāt izmaiņas?", Answer::Yes);
  EXPECT_TRUE(list.close());
  EXPECT_EQ(RowOf("N_KADRI", berzina).Text("UZVARDS"), "Kalna");
  EXPECT_FALSE(card.isVisible() || ShownWindow("ToolsForm"));

  OpenList();
  EXPECT_TRUE(card.isVisible());
}

TEST_F(EmployeeList, EnterOpensTheEventsOfTheCurrentEmployee) {
  AddPayment(cirulis, "01", 55);
  QWidget& list = OpenList();
  TypeKeys(list, "cī");
  Press(list, Qt::Key_Return);  // To the grid.
  Press(list, Qt::Key_Return);
  const auto& events = *Shown("IzmForm").findChild<DbGrid*>();
  EXPECT_EQ(events.model()->rowCount(), 1);
  EXPECT_TRUE(Find<QAbstractButton>(list, "IzmSB").isChecked());

  Press(list, Qt::Key_Up);
  EXPECT_EQ(events.model()->rowCount(), 0);
  list.close();
  EXPECT_FALSE(ShownWindow("IzmForm"));
}

TEST_F(EmployeeList, PrintsThoseWhoWorkedInThePeriod) {
  SetCompany();
  Hire({.surname = "Vēlākā", .from = {2024, 7, 1}});
  LogInWith({{Right::EmployeeListReport, "R"}});  // The printed list shows salaries by itself.
  WhenShown("DarSarForm", [](QWidget& dialog) {
    Snapshot(dialog);
    const Printed june = ReadPreview([&] { Click(dialog, "VeidotBB"); });
    june.Snapshot("employee_list");
    EXPECT_TRUE(june.Has("Darbinieku saraksts - 2024.g. Jūnijs"));
    EXPECT_THAT(june.Lines(),
                Contains("1 | 00001 | Anna | Bērziņa | 1 000,00 | Cehs | Grāmatvedis"));
    EXPECT_THAT(june.Lines(),
                Contains("3 | 00003 | Ilze | Čakste | 12,50 | X | Cehs | Grāmatvedis"));
    EXPECT_FALSE(june.Has("Zariņš") || june.Has("Vēlākā"));

    Type(dialog, "m_pDTPickerFrom", "31.05.2024");
    Check(dialog, "CbNeradAlgu");
    const Printed no_pay = ReadPreview([&] { Click(dialog, "VeidotBB"); });
    EXPECT_THAT(no_pay.Lines(), Contains("3 | 00003 | Ilze | Čakste | Cehs | Grāmatvedis"));
    EXPECT_TRUE(no_pay.Has("Zariņš"));
    EXPECT_FALSE(no_pay.Has("Zoze"));
  });
  CheckDarSarForm(nullptr)->ShowModal();
}

}  // namespace
}  // namespace meldrux
