#include <iostream>

#include "support/cpu_time.h"
#include "support/payroll_fixture.h"
#include "userreports/definition.h"
#include "userreports/free_data.h"
#include "userreports/ui/free_form.h"
#include "userreports/ui/free_list.h"

namespace meldrux {
namespace {

constexpr int kEmployees = 1000;
constexpr int kClosedMonths = 24;

// A thousand employees with two years of closed months: a report of what each was paid each
// month must come up at once, and so must the designer.
class LargeCompany : public PayrollTest {
 protected:
  LargeCompany() {
    const int model = Hire({.salary = 1200});
    for (int month = 1; month <= kClosedMonths; ++month) {
      AddClosedMonth(model, QDate(2024, 3, 1).addMonths(-month),
                     {{.code = "01", .amount = 1200, .days = 21}, {.code = "PM", .amount = 50}});
    }
    CloneEmployee(model, kEmployees - 1);
    EXPECT_TRUE(CheckFreeData());
  }
  ~LargeCompany() override {
    DestroyWindows();
    CloseFreeData();
  }
};

TEST_F(LargeCompany, AReportOfEveryClosedMonthAndTheDesignerComeUpAtOnce) {
  // Time-sheet number, name, month and the month's pay.
  Database& free = FreeData().FreeDatabase;
  free.Insert("N_FREE_LIST",
              {{"NOSAUKUMS", "Izmaksas pa mēnešiem"},
               {"TIPS", 0},
               {"BRIVAS_FORMAS_FAILS", WriteDefinition({.select = {10, 93, 81, 103},
                                                        .order = {{10, "ASC"}, {81, "ASC"}},
                                                        .sum = {{103, "SUM"}}})}});
  free.Commit();
  TFreeList* list = CheckFreeList(nullptr);
  list->Show();
  qint64 shown = 0;
  WhenShown("BrowseForm", [&](QWidget& browse) {
    shown = CpuMilliseconds();
    EXPECT_EQ(GridTexts(browse, "BrowseDBGrid").size(), kEmployees * kClosedMonths);
  });
  const qint64 start = CpuMilliseconds();
  Click(*list, "RunSpeedButton");
  std::cout << "run and fill the grid: " << shown - start << " ms\n";
  EXPECT_LT(shown - start, 2000);
  EXPECT_LT(Timed("open the designer", [&] { Click(*list, "SpeedButton1"); }), 500);
  EXPECT_EQ(CheckFreeForm(list)->SelectedListView->topLevelItemCount(), 4);
}

}  // namespace
}  // namespace meldrux
