#include <QTreeWidget>

#include "core/rights.h"
#include "support/payroll_fixture.h"
#include "userreports/definition.h"
#include "userreports/free_data.h"
#include "userreports/ui/free_form.h"
#include "userreports/ui/free_list.h"

namespace meldrux {
namespace {

class ReportWindows : public PayrollTest {
 protected:
  ReportWindows() {
    Hire({.salary = 1000, .unit = "Birojs"});
    Hire({.name = "Ints", .salary = 800, .unit = "Cehs"});
    EXPECT_TRUE(CheckFreeData());
  }
  ~ReportWindows() override {
    DestroyWindows();
    CloseFreeData();
  }

  static int AddReport(const QString& name, const QString& definition) {
    Database& free = FreeData().FreeDatabase;
    const int key = free.Insert(
        "N_FREE_LIST", {{"NOSAUKUMS", name}, {"TIPS", 0}, {"BRIVAS_FORMAS_FAILS", definition}});
    free.Commit();
    return key;
  }
  static QString DefinitionOf(int key) {
    return FreeData()
        .FreeDatabase
        .SelectValue("SELECT BRIVAS_FORMAS_FAILS FROM N_FREE_LIST WHERE ISN = :k", {{"k", key}})
        .toString();
  }
};

TEST_F(ReportWindows, AnEmptyListStartsANewDesignerReport) {
  TFreeList* list = CheckFreeList(nullptr);
  list->Show();
  EXPECT_TRUE(list->SQLFreeList.IsInserting());
  EXPECT_EQ(list->SQLFreeList.Int("TIPS"), 0);
  Snapshot(*list);
  Type(*list, "NOSAUKUMS", "Algas pa nodaļām");
  Click(*list, "FreeList_SaglabatSB");
  EXPECT_FALSE(list->SQLFreeList.IsEditing());
  EXPECT_EQ(list->SQLFreeList.Text("NOSAUKUMS"), "Algas pa nodaļām");
  EXPECT_GT(list->SQLFreeList.Key(), 0);
}

TEST_F(ReportWindows, OneWhoMayOnlyLookStoresNothing) {
  const int report = AddReport("Algas", {});
  LogInWith({{Right::UserReports, "R"}});
  TFreeList* list = CheckFreeList(nullptr);
  list->Show();
  ASSERT_EQ(list->SQLFreeList.Key(), report);
  EXPECT_TRUE(Find<QLineEdit>(*list, "NOSAUKUMS").isReadOnly());
  EXPECT_ANY_THROW(list->SQLFreeList.Edit());
  EXPECT_EQ(FreeData().FreeDatabase.SelectValue("SELECT NOSAUKUMS FROM N_FREE_LIST").toString(),
            "Algas");
}

TEST_F(ReportWindows, TheDesignerSavesIntoTheReportItWasOpenedFor) {
  const QString shown = WriteDefinition({.select = {21}});
  const int a = AddReport("A", shown);
  const int b = AddReport("B", shown);
  TFreeList* list = CheckFreeList(nullptr);
  list->Show();
  ASSERT_TRUE(list->SQLFreeList.LocateKey(a));
  Click(*list, "SpeedButton1");
  TFreeForm* designer = CheckFreeForm(list);
  ASSERT_EQ(designer->SelectedListView->topLevelItemCount(), 1);
  designer->SelectedListView->setCurrentItem(designer->SelectedListView->topLevelItem(0));
  Click(*designer, "OrderDescSpeedButton");
  Snapshot(*designer);
  ASSERT_TRUE(list->SQLFreeList.LocateKey(b));
  Click(*designer, "SaveSpeedButton");
  EXPECT_THAT(DefinitionOf(a).toStdString(), testing::HasSubstr("21        ,DESC"));
  EXPECT_EQ(DefinitionOf(b), shown);
}

}  // namespace
}  // namespace meldrux
