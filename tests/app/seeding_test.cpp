#include "app/seeding.h"

#include "support/payroll_fixture.h"

namespace meldrux {
namespace {

using testing::ElementsAre;
using Seeding = PayrollTest;

TEST_F(Seeding, OnlyAnEmptyRegisterGetsTheDocumentKinds) {
  parbaudSakIer();
  EXPECT_EQ(CountRows("A_DOK_VEIDS"), 29);
  EXPECT_THAT(
      ColumnTexts("SELECT ISN || ':' || SIFRS FROM A_DOK_VEIDS WHERE CH_PIENEM = 1 ORDER BY ISN"),
      ElementsAre("1:11", "24:12", "25:13"));
  EXPECT_EQ(AddRow("A_DOK_VEIDS", {{"NOSAUKUMS", "Savs"}}), 30);

  Db().Execute("DELETE FROM A_DOK_VEIDS WHERE ISN < 30");
  parbaudSakIer();
  EXPECT_EQ(CountRows("A_DOK_VEIDS"), 1);
}

TEST_F(Seeding, BringsOldDataIntoShapeAndThenLeavesItAlone) {
  const int anna = Hire();
  const int event = AddEvent(anna, 1);
  const int lost = AddEvent(anna, 1, {{"DATUMS", Null()}, {"IZM_TEXT", "Prēmija"}});
  const int lats_month = MonthRatesKey(QDate(2013, 5, 1));
  Db().Execute("UPDATE A_ARCPRM SET PAMAT_VAL = 0");
  Db().Execute("UPDATE N_SIFRS SET SYS = 1, DZ_APDR_BEZ = 'F' WHERE SIFRS IN ('NA', 'SS')");
  Db().Execute(
      "UPDATE N_PRM SET MEN_S = '2024-04-01', MEN_B = '2024-04-30', SN_UZN = 24.09, SN_DAR = NULL, "
      "IN_PARR = NULL");
  SetCompany({{"BANK_NAME", "Pirmā"}, {"BANK_SWIFT", "BANKLV2X"}, {"BANK_KONTS", "LV80BANK01"}});

  parbaudSakIer();
  const Row account = Db().SelectOne(
      "SELECT a.ISN, a.KONTS, b.MFO FROM N_ISI_BANKAS a JOIN N_BANK b ON b.ISN = a.ISBANK");
  EXPECT_EQ(account.Text("MFO") + " " + account.Text("KONTS"), "Pirmā LV80BANK01");
  EXPECT_EQ(RowOf("N_KADRI", anna).Int("ISISIBANK"), account.Int("ISN"));
  EXPECT_THAT(ColumnTexts("SELECT ISN FROM A_IZM"), ElementsAre(QString::number(event)));
  const Row logged = Db().SelectOne("SELECT * FROM O_LOG WHERE BAZE = 'A_IZM'");
  EXPECT_EQ(logged.Text("DARBIBA") + " " + logged.Text("ISN_BAZE"),
            "Dzēš " + QString::number(lost));
  EXPECT_THAT(logged.Text("PIEZIMES").toStdString(),
              testing::AllOf(testing::HasSubstr("bez mēneša"), testing::HasSubstr("Prēmija")));
  EXPECT_THAT(
      ColumnTexts(
          "SELECT SYS || DZ_APDR_BEZ FROM N_SIFRS WHERE SIFRS IN ('NA', 'SS') ORDER BY SIFRS"),
      ElementsAre("0T", "0F"));
  const Row april = Db().SelectOne("SELECT * FROM A_ARCPRM WHERE MEN_S = '2024-04-01'");
  EXPECT_EQ(april.Double("SN_UZN"), 24.09);
  EXPECT_TRUE(april.IsNull("SN_DAR"));
  EXPECT_EQ(april.Value("IN_PARR"), 0);
  EXPECT_THAT(ColumnTexts("SELECT ISN FROM A_ARCPRM WHERE PAMAT_VAL IS DISTINCT FROM 1"),
              ElementsAre(QString::number(lats_month)));

  // A colleague is changing the same rows, and would be waited for in vain.
  Database colleague;
  colleague.Connect(PayrollAddress(database_path));
  colleague.Execute("UPDATE A_ARCPRM SET RISK = 1");
  colleague.Execute("UPDATE N_KADRI SET VUDU = 1");
  parbaudSakIer();
  EXPECT_EQ(CountRows("N_ISI_BANKAS"), 1);
}

TEST_F(Seeding, GivesADatabaseMadeBeforeTheColumnsItLacks) {
  Db().ExecuteScript(R"(
      SET TERM ^ ;
      ALTER PROCEDURE NOSL_VUDU AS BEGIN END^
      SET TERM ; ^
      ALTER TABLE A_ARCAPR DROP VEIDS, DROP STATUS;
      ALTER TABLE N_ISI DROP TER_KODS;
      ALTER TABLE N_ISI ADD TER_KODS VARCHAR(6);
      DROP INDEX A_IZM_SHEET_NUMBER;
      DROP INDEX N_KADRI_TAB_NR;)");
  SetCompany({{"TER_KODS", "010000"}});
  AddRow("A_ARCAPR", {{"ISARCPRM", MonthRatesKey(QDate(2024, 2, 1))}, {"APR_NR", 1}});

  parbaudSakIer();
  Db().Execute("UPDATE N_ISI SET TER_KODS = TER_KODS || '1'");
  EXPECT_EQ(Db().SelectValue("SELECT TER_KODS FROM N_ISI").toString(), "0100001");
  const Row run = Db().SelectOne("SELECT VEIDS, STATUS FROM A_ARCAPR");
  EXPECT_TRUE(run.IsNull("VEIDS"));
  EXPECT_TRUE(run.IsNull("STATUS"));
  // The closing of a month writes them from now on.
  EXPECT_THAT(Db().SelectValue("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
                               "WHERE RDB$PROCEDURE_NAME = 'NOSL_VUDU'")
                  .toString()
                  .toStdString(),
              testing::HasSubstr("a.VEIDS, a.STATUS"));
  // The columns by which the imports look up employees and the state's certificates.
  QStringList indexed;
  for (const Row& row : Db().Select(R"(
           SELECT TRIM(i.RDB$RELATION_NAME) || '.' || TRIM(s.RDB$FIELD_NAME) COLUMN_NAME
           FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME
           WHERE i.RDB$INDEX_NAME IN ('A_IZM_SHEET_NUMBER', 'N_KADRI_TAB_NR'))")) {
    indexed << row.Text("COLUMN_NAME");
  }
  indexed.sort();
  EXPECT_EQ(indexed, QStringList({"A_IZM.NUMURS", "N_KADRI.TAB_NR"}));
  parbaudSakIer();  // Once in shape, it is left alone.
}

TEST_F(Seeding, AnOlderDatabaseKeepsTheFirstOfAUnitsRulesForAPayCode) {
  Db().Execute("ALTER TABLE N_KONTESANA DROP CONSTRAINT ONE_POSTING_RULE_A_PAY_CODE");
  Db().Commit();
  const int unit = UnitNamed("Birojs");
  const int account = AddRow("N_KONTI", {{"KONTS", "7210"}, {"KONTS_NOS", "Alga"}});
  const auto rule = [&](const QString& code) {
    return AddRow("N_KONTESANA", {{"ISSTRV", unit},
                                  {"ISSIFRS", PayCodeKey(code)},
                                  {"ISDEBETS", account},
                                  {"ISKREDITS", account}});
  };
  const int first = rule("01");
  rule("01");
  const int other = rule("SN");

  parbaudSakIer();
  EXPECT_THAT(ColumnTexts("SELECT ISN FROM N_KONTESANA ORDER BY ISN"),
              ElementsAre(QString::number(first), QString::number(other)));
  EXPECT_EQ(CountRows("O_LOG WHERE BAZE = 'N_KONTESANA'"), 1);
  EXPECT_THROW(rule("SN"), DbError);
}

TEST_F(Seeding, AMoveOfTheAccountThatFailsHalfWayLeavesNothing) {
  SetCompany({{"BANK_KONTS", "LV80BANK01"}});
  Db().ExecuteScript("ALTER TABLE N_ISI ADD CHECK (BANK_KONTS IS NOT NULL)");

  EXPECT_THROW(parbaudSakIer(), DbError);
  Db().Commit();
  EXPECT_EQ(CountRows("N_ISI_BANKAS"), 0);
  EXPECT_EQ(CountRows("N_BANK"), 0);
}

}  // namespace
}  // namespace meldrux
