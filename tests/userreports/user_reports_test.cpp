#include <QDir>
#include <QFile>

#include "platform/formats/workbook.h"
#include "platform/host/settings.h"
#include "support/readers.h"
#include "userreports/definition.h"
#include "userreports/free_data.h"
#include "userreports/query_builder.h"
#include "userreports/refused_reports.h"
#include "userreports/report_company.h"
#include "userreports/report_run.h"
#include "userreports/result_export.h"

namespace meldrux {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using UserReports = ReportCompany;

TEST_F(UserReports, TheFirstOpeningMakesTheReportDatabaseWithItsCatalogue) {
  EXPECT_TRUE(QFile::exists(folder.File("free.fdb")));  // Beside the payroll file.
  TFreeData& free = FreeData();
  EXPECT_EQ(free.GetFieldValue("N_FIELDS", "FIELD_NAME", 21), "STRV_NOS");
  EXPECT_EQ(free.GetFieldValue("N_FIELDS", "ISTABLE", 99999), "?");
  // Every column the catalogue offers is one the payroll database has.
  for (const Row& field : free.FreeDatabase.Select("SELECT f.FIELD_NAME, t.TAB_NAME FROM N_FIELDS "
                                                   "f JOIN N_TABLES t ON t.ISN = f.ISTABLE")) {
    SCOPED_TRACE((field.Text("TAB_NAME") + "." + field.Text("FIELD_NAME")).toStdString());
    EXPECT_NO_THROW(Db().Select(QString("SELECT %1 FROM %2 WHERE 1 = 0")
                                    .arg(field.Text("FIELD_NAME"), field.Text("TAB_NAME"))));
  }
}

// What the administrator makes on a server from the written script is what the program makes.
TEST_F(UserReports, TheWrittenScriptMakesAWholeSeededReportDatabase) {
  Database made;
  made.Create({.path = folder.File("server.fdb"), .password = PayrollAddress("").password});
  made.ExecuteScript(FreeDatabaseScript());
  made.Disconnect();
  made.Connect({.path = folder.File("server.fdb"), .password = PayrollAddress("").password});
  const char* kCounts =
      "SELECT (SELECT MAX(VERSION) FROM VERSION) || ' ' || "
      "(SELECT COUNT(*) FROM N_FIELDS) FROM RDB$DATABASE";
  EXPECT_EQ(made.SelectValue(kCounts).toString(),
            FreeData().FreeDatabase.SelectValue(kCounts).toString());
}

// Two users opening the reports of a shared folder for the first time, the other one first.
TEST_F(UserReports, AReportDatabaseMadeMeanwhileByAnotherIsKept) {
  FreeData().FreeDatabase.Insert("N_FREE_LIST", {{"NOSAUKUMS", "Citu atskaite"}});
  FreeData().FreeDatabase.Commit();
  FreeData().Disconnect();
  EXPECT_NO_THROW(CreateFreeDatabase(folder.File("free.fdb")));
  EXPECT_TRUE(QDir(folder.Path()).entryList({"*.part"}).isEmpty());
  EXPECT_TRUE(CheckFreeData());
  EXPECT_EQ(FreeData().FreeDatabase.SelectValue("SELECT NOSAUKUMS FROM N_FREE_LIST").toString(),
            "Citu atskaite");
}

TEST_F(UserReports, TheWorkedExampleBuildsItsFiveLinesAndSumsByUnit) {
  const Catalogue catalogue = Catalogue::Read(FreeData().FreeDatabase);
  EXPECT_THAT(
      BuildReportSql(WriteDefinition(SalariesByUnit()), catalogue),
      ElementsAre("SELECT  N_STRV.STRV_NOS, SUM(N_KADRI.VUDU) AS VUDU", " FROM N_STRV , N_KADRI ",
                  " WHERE N_KADRI.ISSTRV=N_STRV.ISN AND N_KADRI.DAT_NO >= '01.01.2024'",
                  " GROUP BY  N_STRV.STRV_NOS", " ORDER BY N_STRV.STRV_NOS ASC"));
  EXPECT_THAT(Run(SalariesByUnit()), ElementsAre("Birojs|2200", "Cehs|800"));
}

TEST_F(UserReports, ConditionValuesBecomeCheckedLiteralsOfTheirType) {
  struct {
    const char* what;
    std::vector<DefinitionLine> where;
    std::vector<DefinitionLine> order;
    QStringList lines;
  } cases[] = {
      {"a date written with slashes is day first",
       {{14, ">=", "'01/02/2024'"}},
       {},
       {"Birojs|1200", "Cehs|800"}},
      {"a number with a decimal comma",
       {{14, ">=", "'01.01.2024'"}, {12, ">=", "1000,5"}},
       {},
       {"Birojs|1200"}},
      {"a quote in a text changes nothing of the statement", {{21, "=", "O'Brien"}}, {}, {}},
      {"ordered by the summed salary",
       {{14, ">=", "'01.01.2024'"}},
       {{12, "ASC"}},
       {"Cehs|800", "Birojs|2200"}},
      {"OR in brackets, still joined",
       {{std::nullopt, "("},
        {21, "=", "Cehs"},
        {std::nullopt, "VAI"},
        {12, "=", "1200"},
        {std::nullopt, ")"}},
       {},
       {"Birojs|1200", "Cehs|800"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReportDefinition definition = SalariesByUnit();
    definition.where = c.where;
    if (!c.order.empty()) definition.order = c.order;
    EXPECT_EQ(Run(definition), c.lines);
  }
  ReportDefinition wrong = SalariesByUnit();
  for (const auto& [where, message] :
       std::vector<std::pair<std::vector<DefinitionLine>, const char*>>{
           {{{12, ">=", "1000; DELETE"}}, "nav skaitlis"},
           {{{14, "=", "'32.01.2024'"}}, "nav datums"},
           {{{12, "= 1 OR 1 =", "1"}}, "nezināma izteiksme"},
           {{{std::nullopt, "("}, {12, "=", "1"}}, "iekavas"}}) {
    wrong.where = where;
    ExpectRefused({.definition = WriteDefinition(wrong)}, message);
  }
  // Nothing to ask the database.
  ExpectRefused({.kind = ReportKind::Sql, .sql = " \n "}, "Vaicājums ir tukšs.");
  ExpectRefused({.definition = WriteDefinition({.order = {{21, "ASC"}}})},
                "Atskaitē nav neviena lauka.");
}

TEST_F(UserReports, PlainSqlOnlyReadsAndMovesNoGenerator) {
  ExpectReportsThatWriteChangeNothing(user);
  EXPECT_THAT(Run({.kind = ReportKind::Sql, .sql = "SELECT COUNT(*) FROM N_KADRI"}),
              ElementsAre("4"));
}

TEST_F(UserReports, AWorkbookTakes64999RowsASheetUnderTheTitles) {
  const QString path = folder.File("free.xlsx");
  Workbook("Sheet9").Save(path);
  const Result result = RunReport({.definition = WriteDefinition(SalariesByUnit())});
  Rows rows;
  for (int i = 0; i < 65000; ++i) rows.push_back(result.rows[i % 2]);
  SaveResultWorkbook(path, {"Nodaļa", "VUDU"}, rows);
  const QStringList lines = WorkbookLines(path);
  ASSERT_EQ(lines.size(), 2 + 65000 + 2);
  EXPECT_EQ(lines[0], "Sheet1");
  EXPECT_EQ(lines[1], "'Nodaļa'|'VUDU'");
  EXPECT_EQ(lines[2], "'Birojs'|2200");
  EXPECT_EQ(lines[65001], "Sheet2");
  EXPECT_EQ(lines[65002], "'Nodaļa'|'VUDU'");
  EXPECT_EQ(lines[65003], "'Cehs'|800");
}

TEST_F(UserReports, ADefinitionReadsBackAsItWasWritten) {
  const Catalogue catalogue = Catalogue::Read(FreeData().FreeDatabase);
  ReportDefinition written = SalariesByUnit();
  written.title = "Algas";
  written.group = {21};
  written.where.push_back({std::nullopt, "VAI"});
  written.where.push_back({13, "=", "1  [Birojs]"});
  const QString text = WriteDefinition(written);
  EXPECT_THAT(text.toStdString(), HasSubstr("\r\n21        ,ASC\r\n"));
  ReportDefinition read;
  ReadDefinition(text, catalogue, read);
  EXPECT_EQ(read, written);
  // A lost column is left out where it is shown, and stops the reading where it is sorted.
  ReadDefinition(QString(text).replace("\r\n12\r\n", "\r\n777\r\n"), catalogue, read);
  EXPECT_EQ(read.select, std::vector<int>{21});
  EXPECT_FALSE(ErrorOf([&] {
                 ReadDefinition(QString(text).replace("21        ,ASC", "777       ,ASC"),
                                catalogue, read);
               }).isEmpty());
}

using FreeDatabaseSetting = PayrollTest;

TEST_F(FreeDatabaseSetting, AReportDatabaseThatIsNotThereIsNamedAndNotMade) {
  const QString missing = folder.File("atskaites.fdb");
  RegWriteString(missing, "free_db", "Free");
  user.Expect(missing);
  EXPECT_FALSE(CheckFreeData());
  EXPECT_FALSE(QFile::exists(missing));
  CloseFreeData();
}

}  // namespace
}  // namespace meldrux
