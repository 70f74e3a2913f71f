#pragma once

#include "support/payroll_fixture.h"
#include "support/windows.h"
#include "userreports/definition.h"
#include "userreports/free_data.h"
#include "userreports/report_run.h"
#include "userreports/ui/free_list.h"

namespace meldrux {

// The open month is March 2024. Birojs pays 1000 (hired 15.01.2024), 1200 (10.03.2024) and 900
// (2023); Cehs 800 (05.02.2024).
class ReportCompany : public PayrollTest {
 protected:
  ReportCompany() {
    Hire({.salary = 1000, .from = {2024, 1, 15}, .unit = "Birojs"});
    Hire({.name = "Pēteris", .salary = 1200, .from = {2024, 3, 10}, .unit = "Birojs"});
    Hire({.name = "Līga", .salary = 900, .from = {2023, 6, 1}, .unit = "Birojs"});
    Hire({.name = "Ints", .salary = 800, .from = {2024, 2, 5}, .unit = "Cehs"});
    EXPECT_TRUE(CheckFreeData());
  }
  ~ReportCompany() override {
    DestroyWindows();
    CloseFreeData();
  }

  // The units with their summed salaries, of those hired since the New Year.
  static ReportDefinition SalariesByUnit() {
    return {.select = {21, 12},
            .order = {{21, "ASC"}},
            .sum = {{12, "SUM"}},
            .where = {{14, ">=", "'01.01.2024'"}}};
  }

  static int AddReport(const QString& name, const ReportSource& report) {
    Database& free = FreeData().FreeDatabase;
    const int key = free.Insert("N_FREE_LIST", {{"NOSAUKUMS", name},
                                                {"TIPS", static_cast<int>(report.kind)},
                                                {"SQL_VAICAJUMS", report.sql},
                                                {"BRIVAS_FORMAS_FAILS", report.definition}});
    free.Commit();
    return key;
  }
  static int AddReport(const QString& name, const ReportDefinition& definition) {
    return AddReport(name, {.definition = WriteDefinition(definition)});
  }

  static QString DefinitionOf(int key) {
    return FreeData()
        .FreeDatabase
        .SelectValue("SELECT BRIVAS_FORMAS_FAILS FROM N_FREE_LIST WHERE ISN = :k", {{"k", key}})
        .toString();
  }

  // The list window, on this report.
  static TFreeList& ListOn(int report) {
    TFreeList* list = CheckFreeList(nullptr);
    list->Show();
    list->ReopenList(report);
    EXPECT_EQ(list->SQLFreeList.Key(), report);
    return *list;
  }

  // Runs the report from the list as the user does, and gives the rows of the result window.
  static QStringList Run(const ReportSource& report) {
    TFreeList& list = ListOn(AddReport("Atskaite", report));
    QStringList rows;
    WhenShown("BrowseForm", [&](QWidget& browse) { rows = GridTexts(browse, "BrowseDBGrid"); });
    Click(list, "RunSpeedButton");
    return rows;
  }
  static QStringList Run(const ReportDefinition& definition) {
    return Run({.definition = WriteDefinition(definition)});
  }
  // The run says this, and shows no result window.
  void ExpectRefused(const ReportSource& report, const QString& message) {
    TFreeList& list = ListOn(AddReport("Atskaite", report));
    user.Expect(message);
    Click(list, "RunSpeedButton");
  }
};

}  // namespace meldrux
