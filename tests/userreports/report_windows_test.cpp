#include <QDateEdit>
#include <QTreeWidget>

#include "core/lookups.h"
#include "core/rights.h"
#include "platform/printing/preview_window.h"
#include "support/payroll_fixture.h"
#include "userreports/definition.h"
#include "userreports/free_data.h"
#include "userreports/ui/browse_form.h"
#include "userreports/ui/free_form.h"
#include "userreports/ui/free_list.h"
#include "userreports/ui/launchers.h"
#include "userreports/ui/template_designer.h"
#include "userreports/ui/where_form.h"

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

TEST_F(ReportWindows, ARunShowsItsRowsAndPrintsThemThroughTheWizardsTemplate) {
  AddReport("Algas",
            WriteDefinition({.select = {21, 12}, .order = {{21, "ASC"}}, .sum = {{12, "SUM"}}}));
  TFreeList* list = CheckFreeList(nullptr);
  list->Show();
  Snapshot(*list);
  WhenShown("BrowseForm", [&](QWidget& browse) {
    EXPECT_EQ(GridTexts(browse, "BrowseDBGrid"), QStringList({"Birojs|1000", "Cehs|800"}));
    user.Expect("Nav izveidots atskaites šablons!");
    Click(browse, "bPrint");
    WhenShown("TemplateWizard", [&](QWidget& wizard) {
      auto& fields = Find<QTreeWidget>(wizard, "FieldsList");
      fields.topLevelItem(1)->setCheckState(1, Qt::Checked);
      Snapshot(wizard);
      Click(wizard, "OkButton");
    });
    WhenShown("TemplateDesigner", [&](QWidget& designer) {
      Snapshot(designer);
      Click(designer, "SaveTemplateButton");
    });
    Click(browse, "BitBtn1");
    Snapshot(browse);
    Click(browse, "bPrint");
    auto* preview = dynamic_cast<PreviewWindow*>(ShownWindow("PreviewWindow"));
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* shown = dynamic_cast<PreviewWindow*>(window); shown && shown->isVisible()) {
        preview = shown;
      }
    }
    ASSERT_NE(preview, nullptr);
    Snapshot(*preview, "TemplatePreview");
    QStringList texts;
    for (const auto& row : preview->pages()[0].TextRows()) texts << row.join("|");
    EXPECT_THAT(texts, testing::Contains("Birojs|1000"));
    EXPECT_THAT(texts, testing::Contains("Kopā|1800"));
    preview->close();
  });
  Click(*list, "RunSpeedButton");
  EXPECT_TRUE(list->SQLFreeList.IsEditing());  // The template waits for "Saglabāt".
  Click(*list, "FreeList_SaglabatSB");
  EXPECT_FALSE(
      FreeData().FreeDatabase.SelectValue("SELECT DIZAINER_FAILS FROM N_FREE_LIST").isNull());

  // The condition dialog of the designer, on a date.
  Click(*list, "SpeedButton1");
  TFreeForm* designer = CheckFreeForm(list);
  designer->SelectedListView->setCurrentItem(designer->SelectedListView->topLevelItem(0));
  WhenShown("WhereForm", [&](QWidget& dialog) {
    Type(dialog, "ExampleEdit", "Birojs");
    Snapshot(dialog);
    Click(dialog, "OkBitBtn");
  });
  Click(*designer, "WhereSpeedButton");
  EXPECT_EQ(designer->WhereListView->topLevelItem(0)->text(3), "Birojs");
  WhenShown("FreeListSQL", [&](QWidget& editor) { Snapshot(editor); });
  Choose(*list, "DBRadioGroup1", "No SQL vaicājuma");
  Click(*list, "SpeedButton1");
}

TEST_F(ReportWindows, AConditionOnAUnitChoosesItByNameAndRunsByItsKey) {
  AddReport("Nodaļa", WriteDefinition({.select = {13, 12}}));
  TFreeList* list = CheckFreeList(nullptr);
  list->Show();
  Click(*list, "SpeedButton1");
  TFreeForm* designer = CheckFreeForm(list);
  designer->SelectedListView->setCurrentItem(designer->SelectedListView->topLevelItem(0));
  WhenShown("WhereForm", [&](QWidget& dialog) {
    Choose(dialog, "ExpressionComboBox", "IS NOT NULL");
    EXPECT_TRUE(Find<QComboBox>(dialog, "ExampleDBLookupComboBox").isHidden());
    Choose(dialog, "ExpressionComboBox", "=");
    EXPECT_EQ(Find<QComboBox>(dialog, "ExampleDBLookupComboBox").currentIndex(), -1);
    Choose(dialog, "ExampleDBLookupComboBox", "Cehs");
    Click(dialog, "OkBitBtn");
  });
  Click(*designer, "WhereSpeedButton");
  const QString value = designer->WhereListView->topLevelItem(0)->text(3);
  EXPECT_EQ(value, QString("%1  [Cehs]").arg(UnitNamed("Cehs")));
  Click(*designer, "SaveSpeedButton");
  list->SQLFreeList.RefreshRow();
  WhenShown("BrowseForm", [&](QWidget& browse) {
    EXPECT_EQ(GridTexts(browse, "BrowseDBGrid"),
              QStringList({QString("%1|800").arg(UnitNamed("Cehs"))}));
  });
  Click(*list, "RunSpeedButton");
}

TEST_F(ReportWindows, EditingAConditionKeepsADateStoredWithSlashes) {
  AddReport("Jaunie", WriteDefinition({.select = {14}, .where = {{14, ">=", "'01/02/2024'"}}}));
  TFreeList* list = CheckFreeList(nullptr);
  list->Show();
  Click(*list, "SpeedButton1");
  TFreeForm* designer = CheckFreeForm(list);
  QTreeWidgetItem* condition = designer->WhereListView->topLevelItem(0);
  WhenShown("WhereForm", [&](QWidget& dialog) {
    EXPECT_EQ(Find<QDateEdit>(dialog, "ExampleDateTimePicker").date(), QDate(2024, 2, 1));
    Click(dialog, "OkBitBtn");
  });
  emit designer->WhereListView->itemDoubleClicked(condition, 0);
  EXPECT_EQ(condition->text(3), "'01.02.2024'");
}

// The reports user's connection would keep the month from being closed.
TEST_F(ReportWindows, ClosingTheListLeavesThePayrollToItsOneUser) {
  AddReport("Nodaļas", WriteDefinition({.select = {21}}));
  WhenShown("FreeList", [&](QWidget& list) {
    WhenShown("BrowseForm", [&](QWidget&) { EXPECT_EQ(CountDbConnections(), 2); });
    Click(list, "RunSpeedButton");
  });
  OpenFreeReports(nullptr);
  EXPECT_EQ(CountDbConnections(), 1);
}

}  // namespace
}  // namespace meldrux
