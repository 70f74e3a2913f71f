#include "payroll/calculation_run.h"

#include "events/event_rules.h"
#include "payroll/calculation_fixture.h"
#include "platform/host/progress.h"
#include "platform/host/seam.h"
#include "support/cpu_time.h"

namespace meldrux {
namespace {

class PayrollRun : public CalculationTest {
 protected:
  PayrollRun() { AddReliefs(anna); }

  const int anna = Hire();
  const int bruno = Hire({.name = "Bruno", .surname = "Kalns", .salary = 2000});
};

TEST_F(PayrollRun, AUserChangeThatThePayHangsOnSetsACalculatedEmployeeBack) {
  const int earlier = AddPayment(anna, "PM", 20);
  const auto change_card = [](const Params& values) {
    return [values](int k) {
      DataSet& card = DataUnitXE().KadriQuery;
      card.Open();
      ASSERT_TRUE(card.LocateKey(k));
      card.Edit();
      card.Set(values);
      card.Post();
    };
  };
  const struct {
    const char* what;
    std::function<void(int)> change;
    bool set_back;
  } cases[] = {
      {"a bonus saved",
       [](int k) {
         EventRow bonus;
         bonus.Start(EventKind::Payment, k);
         bonus.Set({{"KODS", PayCodeKey("PM")}, {"SUMMA", 55}, {"KODS1", 0}, {"KODS2", 0}});
         SaveEvent(bonus);
       },
       true},
      {"a payment deleted",
       [earlier](int) {
         EventRow payment;
         ASSERT_TRUE(payment.Take(earlier));
         DeleteEvent(payment);
       },
       true},
      {"his salary", change_card({{"VUDU", 1100}}), true},
      {"his schedule", change_card({{"ISDGR", AddRow("N_DGR", {{"DGR_NOS", "Otrs"}})}}), true},
      {"a flag of his card", change_card({{"NAV_SN", 1}}), true},
      {"his last day", change_card({{"DAT_LIDZ", Mar(15)}}), true},
      {"his tax card handed in", change_card({{"IESN_GRAM", Mar(16)}}), true},
      {"his telephone", change_card({{"TELEFONS", "20000000"}}), false},
      {"the calculation's own write to his event",
       [earlier](int) {
         Db().Update("A_IZM", earlier, {{"IGNORE", 1}});
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const UnitOfWork undone;
    RunForAll();
    c.change(anna);
    EXPECT_EQ(Figure(anna, "APR_STATUS"), c.set_back ? 0 : 1);
    EXPECT_EQ(Lines(anna).isEmpty(), c.set_back);
    EXPECT_EQ(Figure(bruno, "APR_STATUS"), 1);
    EXPECT_EQ(DataUnitXE().Parameters().Int("APR_STATUS"), c.set_back ? 3 : 1);
  }
}

TEST_F(PayrollRun, PaysEverybodyOnceAndCanBeRedone) {
  const int later = Hire({.from = Apr(1)});
  data_module.KadriQuery.Open();
  user.Expect("Veikt aprēķinu?", Answer::No);
  EXPECT_FALSE(AprVudu());
  EXPECT_EQ(CountRows("A_PPM"), 0);

  for (int round = 0; round < 2; ++round) {
    RunForAll();
    RunForAll();
    EXPECT_EQ(RunStatus(), 1);
    EXPECT_EQ(Lines(anna, true), "01 1000; SN 105; IN 29; US 235.9");
    EXPECT_EQ(Lines(bruno, true), "01 2000; SN 210; IN 367.99; US 471.8");
    EXPECT_EQ(Lines(later), "");
    EXPECT_EQ(Figure(bruno, "SUMMA_IZM"), 1422.01);
    ASSERT_TRUE(data_module.KadriQuery.LocateKey(anna));
    EXPECT_EQ(data_module.KadriQuery.Double("SUMMA_IZM"), 866);

    const Row card = Db().SelectOne("SELECT * FROM A_PPM_KARTE WHERE ISKADRI = :k", {{"k", anna}});
    EXPECT_EQ(card.Double("SUMMA_IZM"), 866);
    EXPECT_EQ(card.Double("SOC_UZN"), 235.9);
    EXPECT_EQ(card.Double("VAC_DAYS_END"), 1.667);
    EXPECT_EQ(card.Double("NEAPL_MIN_KOPA"), 500);

    CancelForAll();
    EXPECT_EQ(RunStatus(), 0);
    EXPECT_EQ(CountRows("A_PPM"), 0);
  }
}

TEST_F(PayrollRun, ForSomeIsClosedAloneAndNotPaidAgain) {
  user.Expect("Veikt aprēķinu?", Answer::Yes);
  EXPECT_TRUE(AprVudu(kAllEmployees, QString("AND n_kadri.isn IN (%1)").arg(anna)));
  EXPECT_EQ(RunStatus(), 3);
  EXPECT_EQ(Lines(bruno), "");
  Close();
  EXPECT_EQ(OpenMonth(), Mar(1));

  RunForAll();
  EXPECT_EQ(Lines(anna), "01 1000; SN 105; IN 29");
  EXPECT_THAT(ColumnTexts("SELECT APR_NR || ':' || STATUS FROM A_APR ORDER BY APR_NR"),
              testing::ElementsAre("1:11", "2:1"));

  EXPECT_TRUE(AtcDarbVudu(bruno));
  EXPECT_EQ(Lines(bruno), "");
  EXPECT_EQ(RunStatus(), 3);
}

TEST_F(PayrollRun, NamesWhoFailsAndGoesOn) {
  struct {
    const char* cause;
    std::function<void()> spoil;
  } cases[] = {
      {"šifru \"NS\"",
       [&] {
         Db().Execute("DELETE FROM N_SIFRS WHERE SIFRS = 'NS'");
         AddTimeSheet(anna, {{"SUMMA2", 8}});
       }},
      {"nederīga vērtība",
       [&] {
         AddPayment(anna, "03", 1e308, {{"KODS2", 1}});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause);
    const UnitOfWork undone;
    c.spoil();
    user.Expect("Veikt aprēķinu?", Answer::Yes);
    user.Expect("Bērziņa Anna: ");
    EXPECT_FALSE(AprVudu());
    EXPECT_TRUE(user.seen.last().contains(c.cause));
    EXPECT_EQ(Lines(anna), "");
    EXPECT_EQ(Figure(anna, "APR_STATUS"), 0);
    EXPECT_EQ(Lines(bruno), "01 2000; SN 210; IN 367.99");
    EXPECT_EQ(RunStatus(), 3);
  }
}

// Another program moves the open month on while the run is half way: the run stops there, and what
// it had not committed of the old month is undone.
TEST_F(PayrollRun, StopsWhenTheOpenMonthMovesUnderIt) {
  class MovesTheMonth : public ProgressSink {
   public:
    void SetShown(bool) override {}
    void AddLine(const QString& text) override {
      if (text != "aprēķins: Kalns Bruno") return;
      Database other;
      other.Connect(Db().Address());
      other.Execute("UPDATE N_PRM SET MEN_S = :men_s, MEN_B = :men_b",
                    {{"men_s", Apr(1)}, {"men_b", Apr(30)}});
      other.Commit();
    }
    void StartCounting(int) override {}
    void Advance(int) override {}

   private:
    Seam<ProgressSink> installed_{*this};
  } other_program;
  user.Expect("Veikt aprēķinu?", Answer::Yes);
  user.Expect("Atvērtais mēnesis vairs nav Marts, 2024");
  EXPECT_FALSE(AprVudu());
  EXPECT_EQ(CountRows("A_PPM"), 0);
  EXPECT_EQ(Figure(anna, "APR_STATUS"), 0);
  EXPECT_EQ(Figure(bruno, "APR_STATUS"), 0);
  EXPECT_EQ(Db().SelectValue("SELECT APR_STATUS FROM N_PRM").toInt(), 0);
}

TEST_F(PayrollRun, AFailedAdvanceIsCounted) {
  AddDeduction(anna, "AV", 300);
  AddDeduction(bruno, "AV", 400);
  Db().ExecuteScript("ALTER TABLE A_PPM ADD CHECK (SUMMA <> 300);");
  SetKind(CalculationKind::Advance);

  user.Expect("Veikt avansa aprēķinu?", Answer::Yes);
  user.Expect("Bērziņa Anna: ");
  EXPECT_FALSE(AprAvanss());
  EXPECT_EQ(Lines(bruno), "AV 400");
  EXPECT_EQ(RunStatus(), 3);
}

// A second user starts the advance while the first one's is half way: it is refused, where it used
// to pay those whom the first had paid but not yet committed once more.
TEST_F(PayrollRun, AnAdvanceIsNotCalculatedByTwoUsersAtOnce) {
  AddDeduction(anna, "AV", 300);
  AddDeduction(bruno, "AV", 400);
  SetKind(CalculationKind::Advance);
  class SecondUser : public ProgressSink {
   public:
    void SetShown(bool) override {}
    void AddLine(const QString& text) override {
      if (started_ || text != "aprēķins: Kalns Bruno") return;
      started_ = true;
      Database other;
      other.Connect(Db().Address());
      const Seam<Database> as_other(other);
      EXPECT_FALSE(AprAvanss());
    }
    void StartCounting(int) override {}
    void Advance(int) override {}

   private:
    bool started_ = false;
    Seam<ProgressSink> installed_{*this};
  } second_user;
  user.Expect("Veikt avansa aprēķinu?", Answer::Yes);
  user.Expect("Veikt avansa aprēķinu?", Answer::Yes);
  user.Expect("Mēnesi pašlaik aprēķina cits lietotājs. Mēģiniet vēlreiz, kad viņš būs beidzis.");
  EXPECT_TRUE(AprAvanss());
  EXPECT_EQ(Lines(anna), "AV 300");
  EXPECT_EQ(Lines(bruno), "AV 400");
  EXPECT_EQ(RunStatus(), 1);
}

TEST_F(PayrollRun, AnAdvanceIsDeductedOnce) {
  AddDeduction(anna, "AV", 300);
  SetKind(CalculationKind::Advance);
  RunForAll();
  Close();
  RunForAll();
  EXPECT_EQ(Lines(anna), "AV 300; 01 1000; SN 105; IN 29");
  EXPECT_EQ(Figure(anna, "SUMMA_IZM"), 566);

  AddEvent(anna, EventKind::Maintenance, {{"KODS", 0}, {"SUMMA", 500}});
  CancelForAll();
  RunForAll();
  EXPECT_EQ(Lines(anna), "AV 300; 01 1000; SN 105; IN 29; AL 411");
}

class InterimRun : public PayrollRun {
 protected:
  void RunAndClose() {
    SetKind(CalculationKind::Interim);
    RunForAll();
    Close();
  }
};

TEST_F(InterimRun, LeavesTheSalaryRunTheRestOfTheReliefs) {
  AddVacation(anna, {Mar(25), Mar(31)});
  AddDeduction(anna, "IZM", 200);
  AddDeduction(anna, "AV", 10);
  RunAndClose();
  const QString interim = "04 250; IZM 200; SN 26.25; IN 10.88";
  EXPECT_EQ(Lines(anna), interim);
  EXPECT_EQ(Lines(bruno), "");
  EXPECT_EQ(Figure(anna, "NEAPL_MIN_STIZM"), 112.9);
  EXPECT_EQ(Figure(anna, "ATV_APG_STIZM"), 56.45);

  for (int round = 0; round < 2; ++round) {
    RunForAll();
    EXPECT_EQ(Lines(anna), interim + "; 01 761.9; AV 10; SN 80; IN 20.25");
    EXPECT_EQ(Figure(anna, "NEAPL_MIN"), 387.1);
    EXPECT_EQ(Figure(anna, "ATV_APG"), 193.55);
    EXPECT_EQ(Figure(anna, "NEAPL_MIN_KOPA"), 500);
    EXPECT_EQ(Figure(anna, "VAC_DAYS_END"), -3.333);
    CancelForAll();
  }
}

TEST_F(InterimRun, SeveralAddUpAndEachRelievesItsOwnDays) {
  for (const int employee : {anna, bruno}) AddVacation(employee, {Mar(25), Mar(31)});
  RunAndClose();
  AddPayment(anna, "PM", 200);
  RunAndClose();
  EXPECT_TRUE(Lines(anna).endsWith("PM 200; SN 21; IN 35.8")) << Lines(anna).toStdString();
  AddVacation(anna, {Mar(4), Mar(5)});
  RunAndClose();
  EXPECT_EQ(Figure(anna, "NEAPL_MIN_STIZM"), 145.16);
  EXPECT_EQ(Figure(anna, "VUDU_KAL_DD"), 22);

  AddVacation(anna, {Mar(11), Mar(11)});
  RunForAll();
  EXPECT_EQ(Lines(anna).count("PM 200"), 1);
  EXPECT_EQ(Figure(anna, "NEAPL_MIN_KOPA"), 500);
  EXPECT_EQ(Figure(anna, "ATV_APG_KOPA"), 250);
  EXPECT_EQ(Figure(anna, "VAC_DAYS_END"), -6.333);
  EXPECT_EQ(Figure(bruno, "VAC_DAYS_END"), -3.333);
}

TEST_F(InterimRun, LeavesADisabledEmployeeTheRestOfHisMinimum) {
  AddReliefs(bruno, {{"KODS", 0}, {"YESNO1", "T"}, {"KODS1", 1}});
  AddVacation(bruno, {Mar(25), Mar(31)});
  RunAndClose();
  RunForAll();
  EXPECT_EQ(Figure(bruno, "NEAPL_MIN_KOPA"), 500);
  EXPECT_EQ(Figure(bruno, "ATV_INV_KOPA"), 154);
}

TEST_F(InterimRun, OfTheWholeMonthLeavesNoReliefs) {
  AddVacation(anna, WholeMonth(Mar(1)));
  RunAndClose();
  AddPayment(anna, "PM", 200);
  RunForAll();
  EXPECT_EQ(Lines(anna), "04 1050; SN 110.25; IN 37.95; PM 200; SN 21; IN 35.8");
}

TEST_F(PayrollRun, TakesNoMoreStatementsForLongerMonthsAbsencesOrHistory) {
  struct Case {
    const char* what;
    QDate month;
    int years;
    int absence_days;
  };
  const auto statements = [&](const Case& c) {
    MoveOpenMonth(c.month);
    const int employee = Hire({.more = {{"VAC_DAYS_START", 10}}});
    AddReliefs(employee);
    for (int back = 1; back <= 12 * c.years; ++back) {
      AddClosedMonth(employee, AddMonths(c.month, -back), {{"01", 1000, 20, 160}});
    }
    AddVacation(employee, {c.month.addDays(4), c.month.addDays(3 + c.absence_days)},
                {{"SUMMA", 0}});
    AddSickSheet(employee, {c.month.addDays(17), c.month.addDays(16 + c.absence_days)});
    AddTimeSheet(employee, {{"SUMMA2", 8}});
    const qint64 before = Db().StatementCount();
    EXPECT_TRUE(AprVudu(employee));
    return Db().StatementCount() - before;
  };
  statements({"fills the caches of planned months", Feb(1), 1, 2});
  const qint64 usual = statements({"two days' absences in February", Feb(1), 1, 2});
  const Case cases[] = {
      {"a month of 31 days", {2024, 1, 1}, 1, 2},
      {"three years of history", Feb(1), 3, 2},
      {"absences of ten days", Feb(1), 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(statements(c), usual);
  }
}

// The month's run for a company of a few hundred takes a second or two, commits included.
TEST_F(PayrollRun, CalculatesAnEmployeeInAFewMilliseconds) {
  constexpr int kEmployees = 200;
  constexpr int kMillisecondsEach = 5;
  for (int i = 0; i < kEmployees; ++i) {
    const int employee = Hire({.surname = QString("Ozola %1").arg(i)});
    AddReliefs(employee);
    for (int back = 1; back <= 12; ++back) {
      AddClosedMonth(employee, AddMonths(Mar(1), -back), {{"01", 1000, 20, 160}});
    }
    if (i % 2 == 0) AddVacation(employee, {Mar(18), Mar(22)}, {{"SUMMA", 0}});
    if (i % 3 == 0) AddSickSheet(employee, {Mar(4), Mar(8)});
    AddTimeSheet(employee, {{"SUMMA2", 8}});
    AddPayment(employee, "PM", 100);
  }
  Db().Commit();

  const qint64 start = CpuMilliseconds();
  RunForAll();
  const qint64 elapsed = CpuMilliseconds() - start;
  RecordProperty("milliseconds", static_cast<int>(elapsed));
  EXPECT_EQ(RunStatus(), 1);
  EXPECT_LT(elapsed, kEmployees * kMillisecondsEach);
}

}  // namespace
}  // namespace meldrux
