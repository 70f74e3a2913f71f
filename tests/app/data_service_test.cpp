#include "app/data_service.h"

#include "core/data_module.h"
#include "core/month_hold.h"
#include "support/payroll_fixture.h"

namespace meldrux {
namespace {

using testing::ElementsAre;
using DataService = PayrollTest;

TEST_F(DataService, NamesOfAllEmployeesAreTidiedAndLogged) {
  Hire({.name = "BEZ ALGAS", .salary = 0});  // A card that cannot be saved is passed over.
  Hire({.name = " ĀRIJA LĪGA ", .surname = " OZOLA "});
  Hire({.name = "jānis", .surname = "Liepa", .personal_code = "020290-12345"});
  data_module.KadriQuery.SetSql(EmployeeQuerySql() + " AND 1 = 0");
  data_module.KadriQuery.Open();

  CheckEmployeeNames();
  Db().Rollback();
  EXPECT_THAT(ColumnTexts("SELECT VARDS || '|' || UZVARDS || '|' FROM N_KADRI ORDER BY ISN"),
              ElementsAre("BEZ ALGAS|Bērziņa|", "Ārija līga|OZOLA|", "jānis|Liepa|"));
  EXPECT_GT(CountRows("O_LOG WHERE BAZE = 'N_KADRI'"), 0);
}

TEST_F(DataService, AReliefsTotalBecomesTheSumOfItsParts) {
  const Params reliefs = {{"ATV_APG_STIZM", 5},        {"ATV_APG", 10.004}, {"ATV_APG_KOPA", 99},
                          {"NEAPL_MIN_STIZM", Null()}, {"NEAPL_MIN", 550},  {"NEAPL_MIN_KOPA", 0}};
  const int anna = Hire({.more = reliefs});
  const int february = AddClosedMonth(anna, QDate(2024, 2, 1), {}, reliefs);

  CheckReliefs(OpenMonth());
  Db().Rollback();
  for (const Row& row : {RowOf("N_KADRI", anna), RowOf("A_ARC", february)}) {
    EXPECT_EQ(row.Double("ATV_APG_KOPA"), 15);
    EXPECT_EQ(row.Double("ATV_APG"), 10);
    EXPECT_EQ(row.Double("ATV_APG_STIZM"), 5);
    EXPECT_EQ(row.Double("NEAPL_MIN_KOPA"), 550);
  }
}

// The settings were read in March: a check that rewrites the open month's figures is refused, and
// writes nothing, once another user has closed March or while he calculates it.
TEST_F(DataService, AChecksRewriteOfTheOpenMonthWaitsForTheOtherUsers) {
  const int anna = Hire({.more = {{"ATV_APG", 10.004}}});
  const QDate march = OpenMonth();
  const auto rounded = [&] {
    Db().Commit();
    return RowOf("N_KADRI", anna).Double("ATV_APG") == 10;
  };
  Database other;
  other.Connect(Db().Address());
  other.Execute("UPDATE N_PRM SET MEN_S = :april", {{"april", march.addMonths(1)}});
  other.Commit();
  for (const auto& rewrite : {CheckReliefs, FillEmployerContributions}) {
    EXPECT_EQ(ErrorOf([&] { rewrite(march); }),
              "Atvērtais mēnesis vairs nav Marts, 2024: cits lietotājs to tikko noslēdza vai "
              "nomainīja. Mēģiniet vēlreiz.");
  }
  EXPECT_FALSE(rounded());

  other.Execute("UPDATE N_PRM SET MEN_S = :march", {{"march", march}});
  other.Commit();
  std::optional<CalculationHold> calculating;
  {
    const Seam<Database> as_other(other);
    calculating.emplace(ShownCalculation::AsShown());
  }
  EXPECT_THAT(ErrorOf([&] { CheckReliefs(march); }).toStdString(),
              testing::StartsWith("Mēnesi pašlaik aprēķina cits lietotājs."));
  EXPECT_FALSE(rounded());
  {
    const Seam<Database> as_other(other);
    calculating.reset();
  }
  CheckReliefs(march);
  EXPECT_TRUE(rounded());
}

}  // namespace
}  // namespace meldrux
