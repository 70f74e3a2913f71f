#include <QDateEdit>
#include <QTreeWidget>

#include "core/lookups.h"
#include "core/rights.h"
#include "platform/formats/workbook.h"
#include "platform/printing/preview_window.h"
#include "support/readers.h"
#include "userreports/definition.h"
#include "userreports/free_data.h"
#include "userreports/report_company.h"
#include "userreports/ui/browse_form.h"
#include "userreports/ui/free_form.h"
#include "userreports/ui/free_list.h"
#include "userreports/ui/launchers.h"
#include "userreports/ui/template_designer.h"
#include "userreports/ui/where_form.h"

namespace meldrux {
namespace {

using ReportWindows = ReportCompany;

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

// The list, the designer and a result, each with nothing in it.
TEST_F(ReportWindows, EscLeavesTheEmptyListDesignerAndResult) {
  TFreeList* list = CheckFreeList(nullptr);
  list->Show();
  Click(*list, "SpeedButton1");
  TFreeForm* designer = CheckFreeForm(list);
  ASSERT_TRUE(designer->isVisible());
  Press(*designer, Qt::Key_Escape);
  EXPECT_FALSE(designer->isVisible());
  Press(*list, Qt::Key_Escape);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(FreeData().FreeDatabase.SelectValue("SELECT COUNT(*) FROM N_FREE_LIST").toInt(), 0);

  TFreeList& none = ListOn(AddReport("Neviens", {.select = {21, 12}, .where = {{12, "<", "0"}}}));
  bool shown = false;
  WhenShown("BrowseForm", [&](QWidget& browse) {
    shown = true;
    EXPECT_TRUE(GridTexts(browse, "BrowseDBGrid").isEmpty());
    Press(browse, Qt::Key_Escape);
    EXPECT_FALSE(browse.isVisible());
  });
  Click(none, "RunSpeedButton");
  EXPECT_TRUE(shown);
}

// By the name, the designer and the template alike.
TEST_F(ReportWindows, OneWhoMayOnlyLookStoresNothing) {
  const QString definition = WriteDefinition(SalariesByUnit());
  const int report = AddReport("Algas", {.definition = definition});
  LogInWith({{Right::UserReports, "R"}});
  TFreeList& list = ListOn(report);
  Type(list, "NOSAUKUMS", "Citas");
  EXPECT_EQ(TextOf(list, "NOSAUKUMS"), "Algas");
  EXPECT_FALSE(list.SQLFreeList.IsEditing());
  EXPECT_ANY_THROW(list.SQLFreeList.Edit());

  Click(list, "SpeedButton1");
  TFreeForm* designer = CheckFreeForm(&list);
  designer->SelectedListView->setCurrentItem(designer->SelectedListView->topLevelItem(0));
  Click(*designer, "OrderDescSpeedButton");
  user.Expect("Jums nav tiesību labot atskaites.");
  Click(*designer, "SaveSpeedButton");

  WhenShown("BrowseForm", [&](QWidget& browse) {
    user.Expect("Jums nav tiesību labot atskaites.");
    Click(browse, "BitBtn1");
  });
  Click(list, "RunSpeedButton");
  EXPECT_FALSE(list.SQLFreeList.IsEditing());
  const Row stored = FreeData().FreeDatabase.SelectOne("SELECT * FROM N_FREE_LIST");
  EXPECT_EQ(stored.Text("NOSAUKUMS"), "Algas");
  EXPECT_EQ(stored.Text("BRIVAS_FORMAS_FAILS"), definition);
  EXPECT_TRUE(stored.IsNull("DIZAINER_FAILS"));
}

TEST_F(ReportWindows, TheDesignerSavesIntoTheReportItWasOpenedFor) {
  const QString shown = WriteDefinition({.select = {21}});
  const int a = AddReport("A", {.definition = shown});
  const int b = AddReport("B", {.definition = shown});
  TFreeList* list = CheckFreeList(nullptr);
  list->Show();
  ASSERT_TRUE(list->SQLFreeList.LocateKey(a));
  Click(*list, "SpeedButton1");
  TFreeForm* designer = CheckFreeForm(list);
  ASSERT_EQ(designer->SelectedListView->topLevelItemCount(), 1);
  designer->SelectedListView->setCurrentItem(designer->SelectedListView->topLevelItem(0));
  Click(*designer, "OrderDescSpeedButton");
  const auto& pages = Find<QTabWidget>(*designer, "PagesPageControl");
  EXPECT_EQ(pages.tabText(pages.currentIndex()), "Kārtošana");
  Snapshot(*designer);
  ASSERT_TRUE(list->SQLFreeList.LocateKey(b));
  Click(*designer, "SaveSpeedButton");
  EXPECT_THAT(DefinitionOf(a).toStdString(), testing::HasSubstr("21        ,DESC"));
  EXPECT_EQ(DefinitionOf(b), shown);
}

TEST_F(ReportWindows, ARunShowsItsRowsAndPrintsThemThroughTheWizardsTemplate) {
  AddReport("Algas", SalariesByUnit());
  TFreeList* list = CheckFreeList(nullptr);
  list->Show();
  Snapshot(*list);
  WhenShown("BrowseForm", [&](QWidget& browse) {
    EXPECT_EQ(GridTexts(browse, "BrowseDBGrid"), QStringList({"Birojs|2200", "Cehs|800"}));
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
    EXPECT_THAT(texts, testing::IsSupersetOf({"Birojs|2200", "Cehs|800", "Kopā|3000"}));
    preview->close();
  });
  Click(*list, "RunSpeedButton");
  EXPECT_TRUE(list->SQLFreeList.IsEditing());  // The template waits for "Saglabāt".
  Click(*list, "FreeList_SaglabatSB");
  EXPECT_FALSE(
      FreeData().FreeDatabase.SelectValue("SELECT DIZAINER_FAILS FROM N_FREE_LIST").isNull());

  // The condition dialog of the designer, on a unit's name, taken with Enter.
  Click(*list, "SpeedButton1");
  TFreeForm* designer = CheckFreeForm(list);
  designer->SelectedListView->setCurrentItem(designer->SelectedListView->topLevelItem(0));
  WhenShown("WhereForm", [&](QWidget& dialog) {
    Type(dialog, "ExampleEdit", "Birojs");
    Snapshot(dialog);
    Press(dialog, Qt::Key_Return);
  });
  Click(*designer, "WhereSpeedButton");
  ASSERT_EQ(designer->WhereListView->topLevelItemCount(), 2);
  EXPECT_EQ(designer->WhereListView->topLevelItem(1)->text(3), "Birojs");
  // Enter in the SQL text starts a new line; it does not take the text.
  WhenShown("FreeListSQL", [&](QWidget& editor) {
    Type(editor, "Memo1", "SELECT STRV_NOS, COUNT(*) FROM N_STRV");
    Press(editor, Qt::Key_Return);
    TypeKeys(editor, "JOIN N_KADRI ON N_KADRI.ISSTRV = N_STRV.ISN GROUP BY 1");
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(Find<QPlainTextEdit>(editor, "Memo1").blockCount(), 2);
    Snapshot(editor);
  });
  Choose(*list, "DBRadioGroup1", "No SQL vaicājuma");
  Click(*list, "SpeedButton1");
}

TEST_F(ReportWindows, TheResultIsSavedAsAWholeWorkbookUnderItsTitles) {
  const QString path = folder.File("free.xlsx");
  Workbook("Sheet9").Save(path);
  TFreeList& list = ListOn(AddReport("Algas", SalariesByUnit()));
  const auto save = [&](QWidget& browse) {
    user.WillChoose(path);
    user.Expect("XLS izveidots!");
    Click(browse, "SaveBitBtn");
    return WorkbookLines(path);
  };
  WhenShown("BrowseForm", [&](QWidget& browse) {
    EXPECT_EQ(save(browse),
              QStringList({"Sheet1", "'STRV_NOS'|'VUDU'", "'Birojs'|'2200'", "'Cehs'|'800'"}));
    WhenShown("LauksForm", [&](QWidget& column) {
      Type(column, "CaptionEdit", "Nodaļa");
      Snapshot(column);
      Press(column, Qt::Key_Return);
    });
    ClickTitle(browse, "BrowseDBGrid", "STRV_NOS");
    EXPECT_EQ(save(browse).value(1), "'Nodaļa'|'VUDU'");
    Press(browse, Qt::Key_Escape);
    EXPECT_FALSE(browse.isVisible());
  });
  Click(list, "RunSpeedButton");
}

TEST_F(ReportWindows, AResultSavedIntoAFolderThatIsNotThereLeavesNoFileAndNoSuccess) {
  TFreeList& list = ListOn(AddReport("Algas", SalariesByUnit()));
  WhenShown("BrowseForm", [&](QWidget& browse) {
    user.WillChoose(folder.File("nav/free.xlsx"));
    user.Expect("Neizdevās saglabāt failu");
    Click(browse, "SaveBitBtn");
    EXPECT_FALSE(user.seen.contains("XLS izveidots!"));
    EXPECT_FALSE(QFileInfo::exists(folder.File("nav")));
    Press(browse, Qt::Key_Escape);
  });
  Click(list, "RunSpeedButton");
}

TEST_F(ReportWindows, AConditionOnAUnitChoosesItByNameAndRunsByItsKey) {
  AddReport("Nodaļa", {.select = {13, 12}});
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
  AddReport("Jaunie", {.select = {14}, .where = {{14, ">=", "'01/02/2024'"}}});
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
  AddReport("Nodaļas", {.select = {21}});
  WhenShown("FreeList", [&](QWidget& list) {
    WhenShown("BrowseForm", [&](QWidget&) { EXPECT_EQ(CountDbConnections(), 2); });
    Click(list, "RunSpeedButton");
  });
  OpenFreeReports(nullptr);
  EXPECT_EQ(CountDbConnections(), 1);
}

}  // namespace
}  // namespace meldrux
