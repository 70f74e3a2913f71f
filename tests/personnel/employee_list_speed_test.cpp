#include <iostream>

#include "personnel/employee_windows.h"
#include "support/cpu_time.h"

namespace meldrux {
namespace {

constexpr int kEmployees = 5000;

// A large company: the list and the card must keep up with the accountant's keys.
class LargeCompany : public EmployeeWindowsTest {
 protected:
  LargeCompany() {
    const Row model = RowOf("N_KADRI", Hire());
    const int units[] = {model.Int("ISSTRV"), UnitNamed("Cehs"), UnitNamed("Noliktava")};
    UnitOfWork work;
    for (int number = 2; number <= kEmployees; ++number) {
      const int employee =
          Db().Insert("N_KADRI", {{"TAB_NR", number},
                                  {"UZVARDS", QString("Ozols %1").arg(number * 7919 % kEmployees)},
                                  {"VARDS", "Jānis"},
                                  {"DAT_NO", QDate(2020, 1, 1)},
                                  {"VUDU", 500 + number % 900},
                                  {"APR_STATUS", number % 10 == 0 ? -1 : 0},
                                  {"ISSTRV", units[number % 3]},
                                  {"ISAMATS", model.Int("ISAMATS")},
                                  {"ISDGR", 1}});
      if (number % 5 != 0) continue;
      Db().Insert("A_IZM", {{"ISKADRI", employee},
                            {"ISIM", EventKind::Vacation},
                            {"KODS1", VacationKind::Annual},
                            {"DATUMS", OpenMonth()},
                            {"DAT_S", QDate(2024, 6, number % 20 + 1)},
                            {"DAT_B", QDate(2024, 6, number % 20 + 8)}});
    }
    work.Commit();
  }
};

TEST_F(LargeCompany, TheListAndTheCardKeepUp) {
  QWidget* list = nullptr;
  EXPECT_LT(Timed("open the list", [&] { list = &OpenList(); }), 1000);
  EXPECT_EQ(employees.Count(), kEmployees);
  EXPECT_LT(Timed("sort by unit", [&] { ClickTitle(*list, "KadriDBGrid", "STRVNOS"); }), 1000);
  EXPECT_LT(Timed("sort back", [&] { ClickTitle(*list, "KadriDBGrid", "STRVNOS"); }), 1000);
  EXPECT_LT(Timed("list those who work", [&] { Trigger(*list, "StradajosieMenuItem"); }), 1000);
  EXPECT_EQ(employees.Count(), kEmployees - kEmployees / 10);
  EXPECT_LT(Timed("go to the last one", [&] { Press(*list, Qt::Key_PageDown); }), 1000);
  EXPECT_EQ(employees.Position(), employees.Count() - 1);

  EXPECT_LT(Timed("show the vacations", [&] { Click(*list, "GrafiksSB"); }), 1000);
  EXPECT_LT(Timed("show another month", [&] { Click(*list, "MonthSB7"); }), 1000);
  Click(*list, "DatiSB");

  QWidget& card = OpenCard();
  Click(Tools(), "FirstSB");
  constexpr int kMoves = 40;
  const qint64 spent = Timed("40 moves on the card", [&] {
    for (int move = 0; move < kMoves; ++move) Click(Tools(), "NextSB");
  });
  EXPECT_LT(spent / kMoves, 50);
  EXPECT_EQ(card.windowTitle(),
            "Kartīte - " + employees.Text("VARDS") + ' ' + employees.Text("UZVARDS"));
}

}  // namespace
}  // namespace meldrux
