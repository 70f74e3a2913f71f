#include <QDateEdit>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>

#include "core/lookups.h"
#include "core/rights.h"
#include "core/ui/process_form.h"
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

using testing::HasSubstr;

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

// The designer's text waits in the list's row with the report's other changes: "Saglabāt" stores
// them together, and "Atcelt" drops them together.
TEST_F(ReportWindows, TheDesignerWritesIntoTheListsRowOfTheReportItWasOpenedFor) {
  const QString shown = WriteDefinition({.select = {21}});
  const int a = AddReport("A", {.definition = shown});
  const int b = AddReport("B", {.definition = shown});
  TFreeList* list = CheckFreeList(nullptr);
  list->Show();
  DataSet& rows = list->SQLFreeList;
  TFreeForm* designer = CheckFreeForm(list);
  const auto sort_descending = [&] {
    Click(*list, "SpeedButton1");
    ASSERT_EQ(designer->SelectedListView->topLevelItemCount(), 1);
    designer->SelectedListView->setCurrentItem(designer->SelectedListView->topLevelItem(0));
    Click(*designer, "OrderDescSpeedButton");
  };

  ASSERT_TRUE(rows.LocateKey(a));
  Type(*list, "NOSAUKUMS", "A jaunais");
  sort_descending();
  Click(*designer, "SaveSpeedButton");
  EXPECT_FALSE(designer->isVisible());
  EXPECT_THAT(rows.Text("BRIVAS_FORMAS_FAILS").toStdString(), HasSubstr("21        ,DESC"));
  EXPECT_EQ(DefinitionOf(a), shown);
  Click(*list, "FreeList_AtceltSB");
  EXPECT_EQ(rows.Text("NOSAUKUMS"), "A");
  EXPECT_EQ(rows.Text("BRIVAS_FORMAS_FAILS"), shown);
  EXPECT_EQ(DefinitionOf(a), shown);
  EXPECT_EQ(FreeData().FreeDatabase.SelectValue("SELECT NOSAUKUMS FROM N_FREE_LIST WHERE ISN = :a",
                                                {{"a", a}}),
            "A");

  // The list moved to another report meanwhile: it goes back to the designer's own.
  sort_descending();
  const auto& pages = Find<QTabWidget>(*designer, "PagesPageControl");
  EXPECT_EQ(pages.tabText(pages.currentIndex()), "Kārtošana");
  Snapshot(*designer);
  ASSERT_TRUE(rows.LocateKey(b));
  Click(*designer, "SaveSpeedButton");
  EXPECT_EQ(rows.Key(), a);
  Click(*list, "FreeList_SaglabatSB");
  EXPECT_THAT(DefinitionOf(a).toStdString(), HasSubstr("21        ,DESC"));
  EXPECT_EQ(DefinitionOf(b), shown);
}

TEST_F(ReportWindows, TheListShowsTheBeginningOfAReportsSql) {
  const QString sql =
      "SELECT N_STRV.STRV_NOS, SUM(N_KADRI.VUDU) FROM N_STRV JOIN N_KADRI ON N_KADRI.ISSTRV = "
      "N_STRV.ISN GROUP BY 1";
  AddReport("Ar SQL", {.kind = ReportKind::Sql, .sql = sql});
  AddReport("No veidotāja", SalariesByUnit());
  TFreeList* list = CheckFreeList(nullptr);
  list->Show();
  Snapshot(*list, "FreeListWithSql");
  EXPECT_EQ(GridTexts(*list, "DBGrid1"),
            QStringList({"Ar SQL|" + sql.left(50) + "|", "No veidotāja|Brīvās formas atskaite|"}));
  // A text being edited shows as it is typed.
  WhenShown("FreeListSQL", [&](QWidget& editor) {
    Find<QPlainTextEdit>(editor, "Memo1").setPlainText("SELECT 1 FROM RDB$DATABASE");
    Click(editor, "SpeedButton1");
  });
  Click(*list, "SpeedButton1");
  EXPECT_EQ(GridTexts(*list, "DBGrid1").value(0), "Ar SQL|SELECT 1 FROM RDB$DATABASE|");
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
              QStringList({"Sheet1", "'STRV_NOS'|'VUDU'", "'Birojs'|2200", "'Cehs'|800"}));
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

// Amounts sum and dates sort in the workbook; a code made of digits stays the text it is.
TEST_F(ReportWindows, TheWorkbookKeepsAmountsAndDatesAndTextsOfTheirType) {
  Db().Execute("UPDATE N_KADRI SET PER_KODS = '05029512345' WHERE VUDU = 800");
  Db().Commit();
  const QString path = folder.File("free.xlsx");
  TFreeList& list = ListOn(AddReport(
      "Ints", {.kind = ReportKind::Sql,
               .sql = "SELECT PER_KODS, DAT_NO, VUDU / 32 + 1.25 AS DALA, TAB_NR, '2200' AS "
                      "TEKSTS FROM N_KADRI WHERE VUDU = 800"}));
  WhenShown("BrowseForm", [&](QWidget& browse) {
    user.WillChoose(path);
    user.Expect("XLS izveidots!");
    Click(browse, "SaveBitBtn");
    const QString tab_nr = GridTexts(browse, "BrowseDBGrid").value(0).section(u'|', 3, 3);
    EXPECT_EQ(WorkbookLines(path),
              QStringList({"Sheet1", "'PER_KODS'|'DAT_NO'|'DALA'|'TAB_NR'|'TEKSTS'",
                           "'05029512345'|2024-02-05|26.25|" + tab_nr + "|'2200'"}));
  });
  Click(list, "RunSpeedButton");
}

// The last column does not stretch over a width that the user has set.
TEST_F(ReportWindows, ALastColumnKeepsTheWidthSetForIt) {
  TFreeList& list = ListOn(AddReport("Algas", SalariesByUnit()));
  WhenShown("BrowseForm", [&](QWidget& browse) {
    WhenShown("LauksForm", [&](QWidget& column) {
      Type(column, "WidthEdit", "60");
      Press(column, Qt::Key_Return);
    });
    ClickTitle(browse, "BrowseDBGrid", "VUDU");
    browse.resize(browse.width() + 200, browse.height());
    QCoreApplication::processEvents();
    auto& grid = Find<DbGrid>(browse, "BrowseDBGrid");
    EXPECT_EQ(grid.columnWidth(grid.ColumnOf("VUDU")), 60);
    Snapshot(browse, "BrowseFormNarrowColumn");
  });
  Click(list, "RunSpeedButton");
}

// Reports that would run for minutes, stopped from the progress window: the program answers
// meanwhile, the statement stops in the database, and the result of the run before stays.
TEST_F(ReportWindows, PartrauktStopsAReportThatWouldNotEnd) {
  CheckProcessForm(nullptr);
  TFreeList& list = ListOn(AddReport("Algas", SalariesByUnit()));
  WhenShown("BrowseForm", [](QWidget&) {});  // Closed at once; its rows stay.
  Click(list, "RunSpeedButton");
  DataSet& result = CheckBrowseForm(&list)->BrowseClientDataSet();
  ASSERT_EQ(result.Count(), 2);

  const struct {
    const char* what;
    const char* select;
    bool by_key;  // Esc, which asks for the stop as the button does.
  } reports[] = {
      {"counting in the database", "SELECT COUNT(*)", false},
      {"rows coming in", "SELECT A.RDB$FIELD_NAME, B.RDB$FIELD_NAME, C.RDB$TYPE_NAME", true},
  };
  for (const auto& [what, select, by_key] : reports) {
    SCOPED_TRACE(what);
    TFreeList& endless = ListOn(AddReport(
        what, {.kind = ReportKind::Sql,
               .sql = QString(select) + " FROM RDB$FIELDS A CROSS JOIN RDB$RELATION_FIELDS B "
                                        "CROSS JOIN RDB$TYPES C"}));
    QElapsedTimer since_pressed;
    bool window_answered = false;
    QTimer::singleShot(100, [&] { window_answered = true; });
    QTimer::singleShot(300, [&] {
      QWidget* progress = ShownWindow("ProcessForm");
      ASSERT_NE(progress, nullptr);
      EXPECT_EQ(progress->windowModality(), Qt::ApplicationModal);
      Snapshot(*progress, "ProcessFormStop");
      since_pressed.start();
      if (by_key) {
        Press(*progress, Qt::Key_Escape);
      } else {
        Click(*progress, "StopButton");
      }
    });
    const qsizetype messages = user.seen.size();
    Click(endless, "RunSpeedButton");
    ASSERT_TRUE(since_pressed.isValid());
    EXPECT_LT(since_pressed.elapsed(), 1000);
    EXPECT_TRUE(window_answered);
    EXPECT_EQ(user.seen.size(), messages);  // Stopped as asked, without a word.
    EXPECT_EQ(ShownWindow("ProcessForm"), nullptr);
    EXPECT_EQ(CheckProcessForm(nullptr)->windowModality(), Qt::NonModal);
    EXPECT_EQ(result.Count(), 2);
  }

  // Too many rows stop the run too, and the connection serves the next report.
  TFreeList& huge =
      ListOn(AddReport("Milzīga", {.kind = ReportKind::Sql,
                                   .sql = "SELECT A.RDB$FIELD_NAME FROM RDB$FIELDS A CROSS JOIN "
                                          "RDB$RELATION_FIELDS B CROSS JOIN RDB$TYPES C"}));
  user.Expect("Atskaitē ir vairāk nekā 300");
  Click(huge, "RunSpeedButton");
  EXPECT_EQ(result.Count(), 2);
  EXPECT_EQ(Run(SalariesByUnit()), QStringList({"Birojs|2200", "Cehs|800"}));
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
