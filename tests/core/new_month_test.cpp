#include "core/confirmations.h"
#include "core/employee_month_status.h"
#include "core/lookups.h"
#include "core/month_rates.h"
#include "core/months.h"
#include "support/payroll_fixture.h"

namespace meldrux {
namespace {

const QDate kMarch(2024, 3, 1);

class NewMonth : public PayrollTest {
 protected:
  void MoveTo(QDate month) {
    Db().Execute("UPDATE N_PRM SET MEN_S = :first_day, MEN_B = :last_day",
                 {{"first_day", month}, {"last_day", MonthEnd(month)}});
    data_module.PrmTable.Reopen();
  }

  static QStringList Logged() { return ColumnTexts("SELECT DARBIBA FROM O_LOG ORDER BY ISN"); }
};

TEST_F(NewMonth, CopiesTheRatesOfTheNearestMonthOnce) {
  SetRates({{"SN_UZN", 24.09}, {"MIN_LIKME", Null()}, {"SN_PARR", Null()}, {"PAMAT_VAL", 0}});
  ChangeRow("A_ARCPRM", MonthRatesKey(QDate(2024, 6, 1)), {{"SN_UZN", 30}});
  data_module.ArcPrmTable.Open();
  MoveTo(QDate(2024, 5, 1));
  EXPECT_EQ(GetArcPrmValue("SN_UZN"), 0);

  CreateArcPrmForMonth();
  CreateArcPrmForMonth();
  const Row may = MonthRatesRow(OpenMonth());
  EXPECT_EQ(may.Double("SN_UZN"), 24.09);
  EXPECT_EQ(may.Date("MEN_B"), QDate(2024, 5, 31));
  EXPECT_TRUE(may.IsNull("MIN_LIKME"));
  EXPECT_EQ(may.Value("SN_PARR"), QVariant(0));
  EXPECT_EQ(data_module.ArcPrmTable.Count(), 3);
  EXPECT_EQ(Logged(), QStringList{"Pievieno"});

  EXPECT_EQ(GetArcPrmValue("SN_UZN"), 24.09f);
  EXPECT_EQ(GetArcPrmValue("PAMAT_VAL", -1), 1);  // April has no row.
  EXPECT_EQ(GetArcPrmValue("PAMAT_VAL", -2), 0);

  MoveTo(QDate(2013, 1, 1));
  CreateArcPrmForMonth();
  EXPECT_EQ(GetArcPrmValue("SN_UZN"), 24.09f);
  EXPECT_EQ(GetArcPrmValue("PAMAT_VAL"), 0);
}

TEST_F(NewMonth, AFailedMonthChangeLeavesNoRates) {
  data_module.ArcPrmTable.Open();
  MoveTo(QDate(2024, 4, 1));
  {
    const UnitOfWork abandoned;
    CreateArcPrmForMonth();
  }
  EXPECT_EQ(CountRows("A_ARCPRM"), 1);
  EXPECT_EQ(data_module.ArcPrmTable.Count(), 1);
  EXPECT_THAT(Logged(), testing::IsEmpty());
}

TEST_F(NewMonth, StatusesFollowTheKindOfRunAndNotItsName) {
  const struct {
    int kind, run_status, employee_status;
  } runs[] = {{1, 11, 1}, {2, 11, 0}, {2, 1, 0}, {3, 11, 0}, {3, 1, 1}};
  int number = 10;
  std::map<int, int> expected = {{Hire({.more = {{"APR_STATUS", 1}}}), 0},
                                 {Hire({.to = QDate(2023, 1, 1)}), -1}};
  for (const auto& run : runs) {
    const int employee = Hire();
    AddRow("A_APR", {{"MEN_S", kMarch},
                     {"APR_NR", ++number},
                     {"NOS", run.kind == 1 ? "Avanss" : "Zoze"},
                     {"VEIDS", run.kind},
                     {"STATUS", run.run_status}});
    AddRow("A_PPM", {{"ISKADRI", employee}, {"DATUMS", kMarch}, {"APR_NR", number}});
    expected[employee] = run.employee_status;
  }

  RefreshEmployeeMonthStatus();
  for (const auto& [employee, status] : expected) {
    EXPECT_EQ(RowOf("N_KADRI", employee).Int("APR_STATUS"), status) << employee;
  }
}

TEST_F(NewMonth, FiguresComeFromTheCardAndTheBalanceFromTheMonthBefore) {
  const Params stale = {{"VIRS_ST", 9}, {"VAC_DAYS_START", 9}, {"VAC_PERIOD_FROM", kMarch}};
  const int with_card = Hire({.more = stale});
  const int without = Hire({.more = stale});
  const int gone = Hire({.to = QDate(2023, 1, 1), .more = stale});
  const int author = Hire({.more = {{"AGREEMENT_TYPE", 2}}});
  AddRow("A_PPM_KARTE",
         {{"ISKADRI", with_card}, {"DATUMS", kMarch}, {"VIRS_ST", 4}, {"VAC_DAYS_START", 1}});
  AddRow("A_PPM_KARTE", {{"ISKADRI", without}, {"DATUMS", QDate(2024, 4, 1)}, {"VIRS_ST", 5}});
  for (const int employee : {with_card, author}) {
    AddClosedMonth(employee, QDate(2024, 2, 1), {}, {{"VAC_DAYS_END", 12.5}});
  }

  RefreshEmployeeMonthStatus();
  const auto figures = [](int employee) {
    const Row row = RowOf("N_KADRI", employee);
    return row.Text("VIRS_ST") + "|" + row.Text("VAC_DAYS_START") + "|" +
           row.Text("VAC_PERIOD_FROM");
  };
  EXPECT_EQ(figures(with_card), "4|12,5|01.03.2024");
  EXPECT_EQ(figures(without), "||01.03.2024");
  EXPECT_EQ(figures(gone), "9||01.03.2024");
  EXPECT_EQ(figures(author), "|0|");
}

TEST_F(NewMonth, ChangesOfRatesAreConfirmedAndLogged) {
  MonthRatesKey(QDate(2024, 2, 1));
  DataSet& rates = data_module.ArcPrmTable;
  rates.Open();
  rates.Tag = kTagAskToSave;
  const auto change = [&](Answer answer) {
    rates.Edit();
    rates.Set("SN_UZN", 24.09);
    user.Expect("Vai saglabāt izmaiņas?", answer);
    rates.Post();
  };
  change(Answer::No);
  EXPECT_EQ(GetArcPrmValue("SN_UZN", -1), 23.59f);
  change(Answer::Yes);
  EXPECT_EQ(GetArcPrmValue("SN_UZN", -1), 24.09f);

  user.Expect("Dzēst ierakstu?", Answer::No);
  EXPECT_THROW(rates.Delete(), Abort);
  user.Expect("Dzēst ierakstu?", Answer::Yes);
  rates.Delete();

  rates.Append();
  rates.Set("MEN_S", QDate(2024, 1, 1));
  PostConfirmed(rates);
  EXPECT_EQ(rates.Position(), 0);
  EXPECT_EQ(CountRows("O_LOG WHERE ISN_BAZE = :key", {{"key", rates.Key()}}), 1);

  EXPECT_EQ(Logged(), (QStringList{"Labo", "Labo", "Izlabo", "Dzēš", "Pievieno"}));
  const QStringList notes = ColumnTexts("SELECT PIEZIMES FROM O_LOG ORDER BY ISN");
  EXPECT_TRUE(notes[1].startsWith("Ien. nod: 25,5Soc.nod.darb.: 10,5Soc.nod.uzn.: 23,59Soc."));
  EXPECT_TRUE(notes[2].contains("Soc.nod.uzn.: 24,09"));
}

TEST_F(NewMonth, OtherUsersAreCountedAsTheyComeAndGo) {
  EXPECT_EQ(CountDbConnections(), 1);
  {
    Database colleague;
    colleague.Connect(PayrollAddress(database_path));
    EXPECT_EQ(CountDbConnections(), 2);
  }
  EXPECT_EQ(CountDbConnections(), 1);
  SetRates({{"LIET_SKAITS", 1}});
  EXPECT_EQ(CountDbConnections(), 0);
}

using Lookups = PayrollTest;

TEST_F(Lookups, ReadOneValueAndTakeNoSqlForAName) {
  EXPECT_EQ(NextTabNumber(), 1);
  const int anna = Hire({.more = {{"TAB_NR", 17}}});
  EXPECT_EQ(NextTabNumber(), 18);
  EXPECT_EQ(GetFieldText("n_kadri", "uzvards", anna), "Bērziņa");
  EXPECT_EQ(GetFieldText("n_kadri", "uzvards", anna + 1), "");
  EXPECT_THROW(GetFieldText("n_kadri", "uzvards || vards", anna), Error);
}

}  // namespace
}  // namespace meldrux
