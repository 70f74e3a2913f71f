#include "core/database_creation.h"

#include <QProcess>

#include "support/payroll_fixture.h"

namespace meldrux {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using DatabaseCreation = Test;

TEST_F(DatabaseCreation, OpensOnTheGivenMonthWithItsRatesAndFirstCalculation) {
  const QString path = folder.File("algas.fdb");
  CreatePayrollDatabase(path, QDate(2028, 2, 17));

  ASSERT_TRUE(data_module.SetDatabaseNameXE(path));
  EXPECT_EQ(OpenMonth(), QDate(2028, 2, 1));
  EXPECT_EQ(OpenMonthEnd(), QDate(2028, 2, 29));
  EXPECT_EQ(CountRows("A_ARCPRM r JOIN N_PRM p ON p.MEN_S = r.MEN_S AND p.MEN_B = r.MEN_B"), 1);
  EXPECT_THAT(ColumnTexts("SELECT MEN_S FROM A_APR WHERE APR_NR = 1"), ElementsAre("01.02.2028"));
  EXPECT_EQ(PayCodeKey("01"), 1);
  EXPECT_EQ(CountRows("N_SIFRS WHERE ISN <= 100000"), 1);
  EXPECT_THAT(ColumnTexts("SELECT SIFRS FROM N_SIFRS WHERE ATT_IZD = 'T'"), ElementsAre("SN"));
  EXPECT_THAT(ColumnTexts("SELECT NOS FROM N_RIGHTS WHERE KODS = 55"),
              ElementsAre("Aprēķina noslēgšana"));
}

TEST_F(DatabaseCreation, NeverOverwritesAndLeavesNothingBehind) {
  const QString taken = folder.File("own/taken.fdb");
  QDir(folder.Path()).mkdir("own");
  WriteWholeFile(taken, "precious");
  const auto files = [&] {
    return QDir(folder.File("own"))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  };

  EXPECT_THAT(ErrorOf([&] { CreatePayrollDatabase(taken, Today()); }).toStdString(),
              HasSubstr("jau eksistē"));
  EXPECT_EQ(ReadWholeFile(taken), "precious");
  EXPECT_THROW(CreatePayrollDatabase(folder.File("own/no/such.fdb"), Today()), Error);
  // Fails at the very end, when the made file cannot take a name this long.
  EXPECT_THROW(CreatePayrollDatabase(folder.File("own/" + QString(300, u'x')), Today()), Error);
  // The folder of the locks stays for whoever opens a database here next.
  EXPECT_THAT(files(), ElementsAre(".meldrux-locks", "taken.fdb"));
}

using Schema = PayrollTest;

TEST_F(Schema, SurvivesBackupAndRestoreWithItsProceduresWorking) {
  const int anna = Hire();
  AddPayLine(anna, {"01", 1350});
  const QString backup = folder.File("payroll.fbk");
  const QString restored = folder.File("restored.fdb");
  ASSERT_EQ(QProcess::execute("gbak", {"-b", "-user", "SYSDBA", database_path, backup}), 0);
  ASSERT_EQ(QProcess::execute("gbak", {"-c", "-user", "SYSDBA", backup, restored}), 0);

  ASSERT_TRUE(data_module.SetDatabaseNameXE(restored));
  Db().Call("SET_SOC_UZN");
  Db().Call("NOSL_VUDU");
  EXPECT_EQ(Db().SelectValue("SELECT SOC_UZN FROM A_ARC").toDouble(), 318.47);
  EXPECT_EQ(Hire(), anna + 1);
}

TEST_F(Schema, GivesKeysThatNeverMeetAnImportedOne) {
  EXPECT_EQ(AddRow("N_PILS", {}), 1);
  EXPECT_EQ(AddRow("N_PILS", {{"ISN", 0}}), 2);
  EXPECT_EQ(AddRow("N_PILS", {{"ISN", 50}}), 50);
  EXPECT_EQ(AddRow("N_PILS", {{"ISN", 7}}), 7);
  EXPECT_EQ(AddRow("N_PILS", {}), 51);

  ChangeRow("N_PILS", 7, {{"ISN", 90}});
  Db().Call("CHECK_ISN");
  EXPECT_EQ(AddRow("N_PILS", {}), 91);
}

TEST_F(Schema, RefusesToDeleteWhatIsInUse) {
  const int with_event = Hire();
  const int with_line = Hire();
  const int archived = Hire({.unit = "Slēgtā nodaļa"});
  AddPayment(with_event, "PM", 10);
  AddPayLine(with_line, {"03", 10});
  AddClosedMonth(archived, QDate(2024, 2, 1), {{"04", 10}});
  ChangeRow("N_KADRI", archived, {{"ISSTRV", UnitNamed("Administrācija")}});

  const std::pair<QString, int> rows[] = {{"N_KADRI", with_event},
                                          {"N_KADRI", with_line},
                                          {"N_KADRI", archived},
                                          {"N_STRV", UnitNamed("Slēgtā nodaļa")},
                                          {"N_AMATS", PositionNamed("Grāmatvedis")},
                                          {"N_SIFRS", PayCodeKey("03")},
                                          {"N_SIFRS", PayCodeKey("04")},
                                          {"A_ARCPRM", MonthRatesKey(QDate(2024, 2, 1))}};
  for (const auto& row : rows) {
    const auto remove = [&] {
      Db().Execute("DELETE FROM " + row.first + " WHERE ISN = :isn", {{"isn", row.second}});
    };
    EXPECT_TRUE(ErrorOf(remove).contains("tiek izmantots")) << row.first.toStdString();
  }
  EXPECT_EQ(ErrorOf([] { Db().Execute("DELETE FROM N_DGR"); }),
            "Pamata darba grafiku nevar dzēst: to izmanto aprēķins.");

  const int with_card = Hire();
  AddRow("A_PPM_KARTE", {{"ISKADRI", with_card}, {"DATUMS", OpenMonth()}});
  EXPECT_EQ(Db().Execute("DELETE FROM N_KADRI WHERE ISN = :isn", {{"isn", with_card}}), 1);
}

TEST_F(Schema, KeepsEveryCodeOfADayString) {
  const int anna = Hire();
  for (const int first : {1, 33, 78}) {
    QString days;
    for (int code = first; code < first + 49; ++code) days += QChar(code);
    days += u' ';
    EXPECT_EQ(RowOf("A_IZM", AddEvent(anna, 23, {{"TXT1", days}})).Text("TXT1"), days);
  }
}

TEST_F(Schema, FunctionsPickTheLinesThatReportsAskFor) {
  const std::pair<QString, double> cases[] = {
      {"ROUND_MONEY(-1350 * 23.59 / 100)", -318.47},
      {"SKODS(5, 'IN  ', 'IN') + SSTR3(7, 'NMA', 'IN') + SINT(20, 1, 1)", 25},
      {"SPM(5, '+', '-') + SPM(7, NULL, 'T') + SPM(20, '?', '?')", 20},
      {"MELDRX_IIF('F', 1, 'T', 2, 1, 3, 4)", 2},
      {"MELDRX_IIF(NULL, 1, 'F', 2, 1, 3, 4)", 3},
      {"MELDRX_IIF('F', 1, NULL, 2, 0, 3, 4)", 4},
      {"PERIOD(-1, 3, 2024, 2, 2024, 0)", 1},
      {"PERIOD(-1, 3, 2024, 3, 2024, 0)", 0},
      {"PERIOD(1, 12, 2023, 1, 2024, 2)", 1},
      {"PERIOD(1, 3, 2024, 1, 2024, 2)", 0},
      {"MONTH_OFFSET(11, 12, 2, 0)", 1},
      {"MONTH_OFFSET(12, 12, 1, 0)", 0},
      {"MONTH_OFFSET(12, 1, 1, 0)", 1},
      {"MONTH_OFFSET(12, 1, 1, 1)", 0}};
  for (const auto& [call, expected] : cases) {
    EXPECT_EQ(Db().SelectValue("SELECT " + call + " FROM RDB$DATABASE").toDouble(), expected)
        << call.toStdString();
  }
}

}  // namespace
}  // namespace meldrux
