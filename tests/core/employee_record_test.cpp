#include "core/confirmations.h"
#include "support/payroll_fixture.h"

namespace meldrux {
namespace {

using testing::ElementsAre;

class EmployeeRecord : public PayrollTest {
 protected:
  EmployeeRecord() : PayrollTest(QDate(2024, 1, 1)) { employees.Open(); }

  void StartEmployee(const Params& more = {}) {
    employees.Append();
    employees.Set({{"UZVARDS", " Ozola "},
                   {"VARDS", "Līga "},
                   {"ISSTRV", unit},
                   {"ISAMATS", position},
                   {"ISDGR", 1},
                   {"VUDU", 812.5}});
    employees.Set(more);
  }

  static QStringList Log(const QString& column) {
    return ColumnTexts("SELECT " + column + " FROM O_LOG ORDER BY ISN");
  }

  DataSet& employees = data_module.KadriQuery;
  const int unit = UnitNamed("Cehs");
  const int position = PositionNamed("Šuvēja");
};

TEST_F(EmployeeRecord, TheFirstFailedCheckRefusesThePost) {
  const std::pair<Params, const char*> cases[] = {
      {{{"UZVARDS", "  "}, {"VARDS", Null()}}, "Ir jāievada uzvārds!"},
      {{{"VARDS", " "}}, "Ir jāievada vārds!"},
      {{{"ISSTRV", 0}, {"VUDU", 0}}, "Jāizvēlas struktūrvienība!"},
      {{{"ISAMATS", Null()}}, "Jāizvēlas amats!"},
      {{{"ISDGR", 0}}, "Jāizvēlas darba grafiks!"},
      {{{"VUDU", 0}}, "Ir jāievada alga!"},
      {{{"TAB_NR", 0}}, "Ir jāievada tabeles numurs!"}};
  for (const auto& [values, message] : cases) {
    StartEmployee(values);
    EXPECT_EQ(ErrorOf([&] { employees.Post(); }), message);
    EXPECT_TRUE(employees.IsInserting());
    employees.Cancel();
  }
  EXPECT_EQ(CountRows("N_KADRI") + CountRows("O_LOG"), 0);
}

TEST_F(EmployeeRecord, ANewEmployeeIsTidiedNumberedGivenAnAccountAndLogged) {
  Hire({.more = {{"TAB_NR", 17}}});
  const int account = AddCompanyAccount();
  AddCompanyAccount("LV12BANK0000000000002");
  StartEmployee();
  employees.Post();

  EXPECT_EQ(RowOf("N_KADRI", employees.Key()).Int("ISISIBANK"), account);
  EXPECT_THAT(Log("ISN_BAZE"), ElementsAre(QString::number(employees.Key())));
  EXPECT_THAT(Log("PIEZIMES"),
              ElementsAre(QString("Vards: Līga Uzvards:Ozola Tebel.nr:18 Pers.kods: Zoze:812,5 "
                                  "St.likme:F Apr.pēc st:0 Isstrv:%1 Isamats:%2 IsDgr:1 "
                                  "Issupervisor:0 Invalīds:0 Invalīds3: Pensionārs:F "
                                  "Pensionārs izd.:F Ir neapl.min:1 Nav soc.nod:0 Ir riska.nod:0")
                              .arg(unit)
                              .arg(position)));
}

TEST_F(EmployeeRecord, HiringInTheOpenMonthOpensTheFirstOvertimePeriod) {
  const struct {
    int months;
    QDate hired, already_from, end;
  } cases[] = {{3, {2024, 1, 10}, {}, {2024, 4, 9}},
               {1, {2024, 1, 31}, {}, {2024, 2, 28}},
               {0, {2024, 1, 10}, {}, {}},
               {3, {2023, 12, 31}, {}, {}},
               {3, {2024, 1, 10}, {2024, 1, 15}, {}}};
  for (const auto& c : cases) {
    ChangeRow("N_DGR", 1, {{"VIRSST_MEN", c.months}});
    StartEmployee({{"DAT_NO", c.hired}, {"VIRSST_FROM", c.already_from}});
    employees.Post();
    EXPECT_EQ(employees.Date("VIRSST_FROM"), c.end.isValid() ? c.hired : c.already_from);
    EXPECT_EQ(employees.Date("VIRSST_TO"), c.end);
  }
}

TEST_F(EmployeeRecord, AnUnorderedPostAsksAndKeepsWhatACalculationWroteMeanwhile) {
  const int anna = Hire();
  employees.Reopen();
  employees.Tag = kTagAskToSave;
  for (const auto& [answer, salary] : {std::pair{Answer::No, 1000}, {Answer::Yes, 1200}}) {
    employees.Edit();
    employees.Set("VUDU", 1200);
    ChangeRow("N_KADRI", anna, {{"SUMMA_IZM", 777}});
    user.Expect("Vai saglabāt izmaiņas?", answer);
    employees.Post();
    EXPECT_EQ(RowOf("N_KADRI", anna).Double("VUDU"), salary);
  }
  EXPECT_EQ(RowOf("N_KADRI", anna).Double("SUMMA_IZM"), 777);
  EXPECT_THAT(Log("DARBIBA"), ElementsAre("Labo", "Labo", "Izlabo"));
}

TEST_F(EmployeeRecord, TheLogHoldsOnlyWhatTheDatabaseTookAsItWasWritten) {
  const int anna = Hire({.salary = 1000});
  AddPayLine(anna, {.code = "01", .amount = 1000});
  employees.Reopen(anna);
  // A rule that has the last word, whatever the order of the hooks.
  employees.before_post.Add([this] { employees.Set("VUDU", 1111); });
  employees.Edit();
  employees.Set("VUDU", 1200);
  employees.Post();
  EXPECT_THAT(Log("PIEZIMES").last(1)[0].toStdString(), testing::HasSubstr("Zoze:1111"));

  // Her pay lines hold her in the database.
  EXPECT_THROW(employees.Delete(), DbError);
  EXPECT_EQ(CountRows("N_KADRI WHERE ISN = :anna", {{"anna", anna}}), 1);
  EXPECT_THAT(Log("DARBIBA"), ElementsAre("Labo", "Izlabo"));
}

}  // namespace
}  // namespace meldrux
