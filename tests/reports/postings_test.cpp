#include "core/data_module.h"
#include "core/selection.h"
#include "platform/formats/latvian.h"
#include "reports/postings/posting_rules.h"
#include "reports/postings/workbook_postings.h"
#include "reports/postings/xml_postings.h"
#include "reports/postings_fixture.h"
#include "support/readers.h"

namespace meldrux {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::UnorderedElementsAre;

class Postings : public PostingsTest {
 protected:
  static std::vector<WorkbookPosting> Workbook(bool per_employee, PostingMonth month = {},
                                               const Selection& selection = {}) {
    return WorkbookPostings(PostingSource(month, selection), PostingRules(), per_employee);
  }

  // "flag account description amount dimension", amounts as the file writes them.
  static QStringList Xml(PostingMonth month = {}) {
    QStringList records;
    for (const XmlPosting& posting : XmlPostings(PostingSource(month, {}), PostingRules())) {
      records << QString("%1 %2 %3 %4 %5")
                     .arg(posting.flag)
                     .arg(posting.account, posting.description, FormatNumber(posting.amount, 2),
                          posting.dimension);
    }
    return records;
  }

  static double SumOf(const QStringList& records, const QString& flag = {}) {
    double sum = 0;
    for (const QString& record : records) {
      if (flag.isEmpty() || record.startsWith(flag + " ")) {
        sum += ParseNumber(record.section(u' ', -2, -2)).value_or(0);
      }
    }
    return RoundTo(sum, 2);
  }

  static int CloseFebruary(int employee, const std::vector<TestPayLine>& lines,
                           const Params& more = {}) {
    return AddClosedMonth(employee, QDate(2025, 2, 1), lines, more);
  }
};

QString AmountsOf(const std::vector<WorkbookPosting>& rows) {
  QStringList amounts;
  for (const WorkbookPosting& row : rows) {
    amounts << row.debit + "/" + row.credit + " " + FormatNumber(row.amount, 2);
  }
  return amounts.join(", ");
}

TEST_F(Postings, TheWorkbookSumsEachRuleOfAUnitAndTheRiskDutyOfThoseLiable) {
  const std::vector<WorkbookPosting> rows = Workbook(/*per_employee=*/false);
  EXPECT_EQ(AmountsOf(rows),
            "7210/5610 1740,00, 5610/5720 182,70, 5610/5730 267,07, 7310/5720 410,47, "
            "7320/5740 0,36");
  EXPECT_EQ(rows[0].client, "Administrācija");
  EXPECT_EQ(rows[0].personal_account, "   ");
  EXPECT_EQ(rows[0].dimension, "D-ADM");
  EXPECT_EQ(rows[0].basis, "Alga 01");

  const std::vector<WorkbookPosting> per_employee = Workbook(/*per_employee=*/true);
  ASSERT_EQ(per_employee.size(), 9u);
  std::vector<WorkbookPosting> annas;
  for (const WorkbookPosting& row : per_employee) {
    if (row.client == "Anna Bērziņa") annas.push_back(row);
  }
  EXPECT_EQ(AmountsOf(annas),
            "7210/5610 1000,00, 5610/5720 105,00, 5610/5730 228,23, 7310/5720 235,90, "
            "7320/5740 0,36");
  EXPECT_EQ(annas[0].client_code, "010180-12345");
}

TEST_F(Postings, ALineOfNoUnitGoesByItsEmployeesUnitAndAnUnpaidSalaryByItsContribution) {
  AddRule(unit, "03", "7211", "5610");
  AddPayLine(anna, {.code = "03", .amount = 50, .more = {{"ISSTRV", 0}}});
  AddPayLine(janis, {.code = "03", .amount = 20, .more = {{"ISSTRV", -1}}});
  const int ilze = Hire({.name = "Ilze",
                         .surname = "Kalna",
                         .personal_code = "030385-11111",
                         .more = {{"NO_SALARY", 1}}});
  AddPayLine(ilze, {"01", 500});
  ChangeRow("N_KADRI", ilze, {{"SOC_UZN", 117.95}});

  EXPECT_THAT(
      AmountsOf(Workbook(false)).toStdString(),
      testing::AllOf(testing::HasSubstr("7211/5610 70,00"), testing::HasSubstr("7210/5610 2240,00"),
                     testing::HasSubstr("7310/5720 528,42")));
}

// Whether he owes the risk duty asks the rules of his own unit, not those of his lines' unit.
TEST_F(Postings, TheRiskDutyIsOwedByALineThatARuleOfTheEmployeesUnitPosts) {
  const int shop = UnitNamed("Veikals");
  Db().Execute("UPDATE A_PPM SET ISSTRV = :shop WHERE ISKADRI = :anna",
               {{"shop", shop}, {"anna", anna}});
  // The shop has no rules: her lines are posted nowhere, yet her unit's rules would post them.
  EXPECT_EQ(AmountsOf(Workbook(false)),
            "7210/5610 740,00, 5610/5720 77,70, 5610/5730 38,84, 7310/5720 174,57, 7320/5740 0,36");

  // The shop posts her salary, her own unit posts none of her lines.
  AddRule(shop, "01", "7220", "5611");
  Db().Execute("DELETE FROM N_KONTESANA WHERE ISSTRV = :u AND ISSIFRS <> :rn",
               {{"u", unit}, {"rn", PayCodeKey("RN")}});
  EXPECT_EQ(AmountsOf(Workbook(false)), "7220/5611 1000,00");
}

TEST_F(Postings, RulesOfOneAccountPairShareARowAndAnUnpaidSalaryBringsNoRiskDuty) {
  // A bonus posted as the salary is, with the salary's texts.
  const int bonus = AddRule(unit, "03", "7210", "5610");
  ChangeRow("N_KONTESANA", bonus, {{"PAMATS", "Alga 01"}});
  AddPayLine(janis, {"03", 60});
  // Nothing of his is paid out, so he has no pay line that makes him liable.
  const int ilze = Hire({.name = "Ilze",
                         .surname = "Kalna",
                         .personal_code = "030385-11111",
                         .more = {{"NO_SALARY", 1}, {"HAS_RISK", 1}}});
  ChangeRow("N_KADRI", ilze, {{"SOC_UZN", 117.95}});

  EXPECT_EQ(AmountsOf(Workbook(/*per_employee=*/false)),
            "7210/5610 1800,00, 5610/5720 182,70, 5610/5730 267,07, 7310/5720 528,42, "
            "7320/5740 0,36");
}

TEST_F(Postings, TheWorkbookNamesTheCompanyUnlessTheRowsNameTheClient) {
  const QString path = folder.File("postings.xlsx");
  const auto write = [&](bool per_employee, bool client_from_rows) {
    EXPECT_TRUE(WriteWorkbookPostings(
        path, {.date = QDate(2025, 3, 31), .number = "17", .client_from_rows = client_from_rows},
        Workbook(per_employee), per_employee));
    return WorkbookLines(path);
  };

  const QStringList plain = write(false, false);
  EXPECT_THAT(plain[1].toStdString(), testing::StartsWith("'DATUMS'|'DOKDATUMS'|'APMLIDZ'"));
  EXPECT_EQ(plain[2],
            "'31.03.2025'|'31.03.2025'|'31.03.2025'|'17'||'SIA A & B'|1740|'7210'|'5610'|'AL'|"
            "'Alga 01'|'Op'||0|||'40003124321'|||0|||'ADM'||0||0|'   '||'D-ADM'");
  const QStringList per_employee = write(true, true);
  EXPECT_THAT(per_employee[2].toStdString(), testing::HasSubstr("|'Anna Bērziņa'|1000|"));
  EXPECT_THAT(per_employee[2].toStdString(), testing::HasSubstr("|'010180-12345'|"));
}

// Jānis was in the administration in February and has since moved to the shop.
TEST_F(Postings, AClosedMonthPostsByTheUnitOfItsOwnRecordEvenWhenWorkingIsChosen) {
  const int shop = UnitNamed("Veikals");
  ChangeRow("N_STRV", shop, {{"NAV_DIMENSIJA", "D-VEI"}});
  AddRule(shop, "01", "7220", "5610");
  AddRule(shop, "US", "7320", "5720");
  CloseFebruary(janis, {{"01", 700}, {"US", 165.13}});
  ChangeRow("N_KADRI", janis, {{"ISSTRV", shop}});
  const int february = MonthRatesKey(QDate(2025, 2, 1));

  Selection working;
  working.employment = Selection::Employment::Working;
  EXPECT_EQ(AmountsOf(Workbook(false, {.closed = february}, working)),
            "7210/5610 700,00, 7310/5720 165,13");
  EXPECT_TRUE(Workbook(false, {.closed = 0}).empty());

  // The XML takes February's rules, and posts the debits where he is now, the credits where he
  // was then.
  EXPECT_THAT(
      Xml({.closed = february}),
      UnorderedElementsAre("1 7210 Zoze 700,00 D-VEI", "1 5610 Kreditpuse 5610 -700,00 D-ADM",
                           "2 7310 Uzņēmuma sociālais nodoklis 165,13 D-VEI",
                           "2 5720 Kreditpuse 5720 -165,13 D-ADM"));
  // The part on alternative accounts, 23.59 % of 700, is posted where he is now on both sides, and
  // so is what it takes off the "US" debit.
  const int salary_rule = Db().SelectValue(
                                  "SELECT ISN FROM N_KONTESANA WHERE ISSTRV = :u AND "
                                  "ISSIFRS = :s",
                                  {{"u", unit}, {"s", PayCodeKey("01")}})
                              .toInt();
  ChangeRow(
      "N_KONTESANA", salary_rule,
      {{"ALTERN_USN", 1}, {"ALT_ISDEBETS", Account("7311")}, {"ALT_ISKREDITS", Account("5721")}});
  const QStringList records = Xml({.closed = february});
  EXPECT_THAT(records, UnorderedElementsAre("1 7210 Zoze 700,00 D-VEI",
                                            "1 5610 Kreditpuse 5610 -700,00 D-ADM",
                                            "2 7310 Uzņēmuma sociālais nodoklis 0,00 D-VEI",
                                            "2 5720 Kreditpuse 5720 0,00 D-ADM",
                                            "3 7311 Uzņēmuma sociālais nodoklis 165,13 D-VEI",
                                            "3 5721 Kreditpuse 5721 -165,13 D-VEI"));
  EXPECT_EQ(SumOf(records), 0);
}

TEST_F(Postings, TheXmlPostsEveryAccountOnceAndBalances) {
  const QStringList records = Xml();
  EXPECT_THAT(records,
              UnorderedElementsAre(
                  "1 7210 Zoze 1740,00 D-ADM", "1 5610 Sociālais nodoklis 182,70 D-ADM",
                  "1 5610 Ienākuma nodoklis 267,07 D-ADM", "1 5610 Kreditpuse 5610 -1740,00 D-ADM",
                  "1 5720 Kreditpuse 5720 -182,70 D-ADM", "1 5730 Kreditpuse 5730 -267,07 D-ADM",
                  "2 7310 Uzņēmuma sociālais nodoklis 410,47 D-ADM",
                  "2 5720 Kreditpuse 5720 -410,47 D-ADM"));
  EXPECT_EQ(SumOf(records), 0);
}

TEST_F(Postings, TheContributionOnPayOfAlternativeAccountsMovesThere) {
  const int salary_rule =
      Db().SelectValue("SELECT ISN FROM N_KONTESANA WHERE ISSIFRS = :s", {{"s", PayCodeKey("01")}})
          .toInt();
  ChangeRow(
      "N_KONTESANA", salary_rule,
      {{"ALTERN_USN", 1}, {"ALT_ISDEBETS", Account("7311")}, {"ALT_ISKREDITS", Account("5721")}});

  QStringList records = Xml();
  EXPECT_THAT(records, IsSupersetOf({"3 7311 Uzņēmuma sociālais nodoklis 410,47 D-ADM",
                                     "3 5721 Kreditpuse 5721 -410,47 D-ADM",
                                     "2 7310 Uzņēmuma sociālais nodoklis 0,00 D-ADM",
                                     "2 5720 Kreditpuse 5720 0,00 D-ADM"}));
  EXPECT_EQ(SumOf(records), 0);

  // The disabled rate comes before the pensioners' one, as when the contribution is booked.
  ChangeRow("N_KADRI", anna, {{"INVALIDS", 1}, {"PENSIONARS", "T"}});
  records = Xml();
  EXPECT_THAT(records, IsSupersetOf({"3 7311 Uzņēmuma sociālais nodoklis 393,97 D-ADM"}));
  EXPECT_THAT(records, IsSupersetOf({"2 7310 Uzņēmuma sociālais nodoklis 16,50 D-ADM"}));
  EXPECT_EQ(SumOf(records), 0);
}

TEST_F(Postings, EachDimensionTakesOffTheAlternativePartOfItsOwnEmployees) {
  const int shop = UnitNamed("Veikals");
  ChangeRow("N_STRV", shop, {{"NAV_DIMENSIJA", "D-VEI"}});
  ChangeRow("N_KADRI", janis, {{"ISSTRV", shop}});
  for (const auto& [rule_unit, code, debit, credit] :
       {std::tuple{shop, "01", "7210", "5610"}, {shop, "US", "7310", "5720"}}) {
    AddRule(rule_unit, code, debit, credit,
            QString(code) == "01" ? Params{{"ALTERN_USN", 1},
                                           {"ALT_ISDEBETS", Account("7311")},
                                           {"ALT_ISKREDITS", Account("5721")}}
                                  : Params{});
  }
  QStringList records = Xml();
  // Jānis's 174.57 of contribution is all on pay of alternative accounts; Anna has none.
  EXPECT_THAT(records, IsSupersetOf({"2 7310 Uzņēmuma sociālais nodoklis 235,90 D-ADM",
                                     "2 7310 Uzņēmuma sociālais nodoklis 0,00 D-VEI",
                                     "3 7311 Uzņēmuma sociālais nodoklis 174,57 D-VEI"}));
  EXPECT_EQ(SumOf(records), 0);

  // A unit that posts no "US" still posts the part on pay of alternative accounts.
  Db().Execute("DELETE FROM N_KONTESANA WHERE ISSTRV = :u AND ISSIFRS = :s",
               {{"u", shop}, {"s", PayCodeKey("US")}});
  records = Xml();
  EXPECT_THAT(records, IsSupersetOf({"3 7311 Uzņēmuma sociālais nodoklis 174,57 D-VEI",
                                     "3 5721 Kreditpuse 5721 -174,57 D-VEI"}));
  EXPECT_THAT(
      records,
      testing::Not(testing::Contains(QString("2 7310 Uzņēmuma sociālais nodoklis 0,00 D-VEI"))));
}

TEST_F(Postings, TheXmlFileWritesTheRecordsAsTheAccountingProgramReadsThem) {
  const QByteArray file =
      XmlPostingsFile(QDate(2025, 3, 31), {{XmlPosting::PayLines, " 7210 ", "A & B", 1740, "D1"}});
  EXPECT_EQ(file,
            "\xEF\xBB\xBF"
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
            "<NAV_export xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\r\n"
            "    <Tab>\r\n"
            "        <Datums>31.03.2025</Datums>\r\n"
            "        <Konts>7210</Konts>\r\n"
            "        <Apraksts>A &amp; B</Apraksts>\r\n"
            "        <Summa>1740,00</Summa>\r\n"
            "        <Strv_dimensija>D1</Strv_dimensija>\r\n"
            "    </Tab>\r\n"
            "</NAV_export>\r\n");
}

TEST_F(Postings, ACopyAddsOnlyThePayCodesTheOtherUnitLacks) {
  const int shop = UnitNamed("Veikals");
  AddRule(shop, "01", "7220", "5611");
  const int rule = Db().SelectValue(
                           "SELECT ISN FROM N_KONTESANA WHERE ISSTRV = :u AND "
                           "ISSIFRS = :s",
                           {{"u", unit}, {"s", PayCodeKey("US")}})
                       .toInt();
  ChangeRow("N_KONTESANA", rule, {{"ALTERN_USN", 1}, {"ALT_ISDEBETS", Account("7311")}});

  EXPECT_EQ(CopyPostingRules(unit, shop), 4);
  EXPECT_EQ(CopyPostingRules(unit, unit), 0);
  EXPECT_THAT(ColumnTexts(R"(
      SELECT TRIM(s.SIFRS) || ' ' || d.KONTS || ' ' || IIF(r.ALTERN_USN IS NULL, '-', 'A')
      FROM N_KONTESANA r JOIN N_SIFRS s ON s.ISN = r.ISSIFRS JOIN N_KONTI d ON d.ISN = r.ISDEBETS
      WHERE r.ISSTRV = :u ORDER BY s.SIFRS)",
                          {{"u", shop}}),
              ElementsAre("01 7220 -", "IN 5610 -", "RN 7320 -", "SN 5610 -", "US 7310 -"));
  EXPECT_THROW(AddRule(shop, "01", "7210", "5610"), DbError);
}

}  // namespace
}  // namespace meldrux
