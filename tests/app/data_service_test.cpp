#include "app/data_service.h"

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

  CheckReliefs();
  Db().Rollback();
  for (const Row& row : {RowOf("N_KADRI", anna), RowOf("A_ARC", february)}) {
    EXPECT_EQ(row.Double("ATV_APG_KOPA"), 15);
    EXPECT_EQ(row.Double("ATV_APG"), 10);
    EXPECT_EQ(row.Double("ATV_APG_STIZM"), 5);
    EXPECT_EQ(row.Double("NEAPL_MIN_KOPA"), 550);
  }
}

}  // namespace
}  // namespace meldrux
