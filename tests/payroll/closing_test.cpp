#include "payroll/closing.h"

#include "core/worktime/employee_work_time.h"
#include "events/absence_split.h"
#include "payroll/calculation_fixture.h"
#include "payroll/vacation_balance.h"
#include "platform/formats/latvian.h"
#include "platform/host/progress.h"
#include "platform/host/seam.h"

namespace meldrux {
namespace {

class MonthClosing : public CalculationTest {
 protected:
  static int HireOnCycle(int kind, const char* last_working_day, int offset) {
    const int schedule = AddRow("N_DGR", {{"DGR_NOS", "Maiņas"},
                                          {"DGR_VEIDS", kind},
                                          {"D2", "T"},
                                          {"S2", 8},
                                          {last_working_day, "T"},
                                          {"VIRSST_MEN", 3}});
    return Hire(
        {.schedule = schedule,
         .more = {
             {"DGR_NED", offset}, {"VIRSST_FROM", QDate(2024, 1, 1)}, {"VIRSST_TO", Mar(31)}}});
  }
};

TEST_F(MonthClosing, ArchivesPayAheadAndNextMonthSettlesIt) {
  const int anna = Hire({.salary = 1050});
  const int vacation = AddVacation(anna, {Mar(25), Apr(5)});
  RunForAll();
  EXPECT_EQ(Lines(anna, true),
            "01 800; 04 250; 04[1] 250; SN 110.25; SN[1] 26.25; IN 187.95; IN[1] 44.75; US 247.7; "
            "US[1] 58.98");
  EXPECT_EQ(Figure(anna, "SUMMA_IZM"), 930.8);

  user.Expect("Noslēgt tekošo mēnesi?", Answer::Yes);
  user.Expect("MĒNEŠA NOSLĒGŠANA!", Answer::Cancel);
  EXPECT_FALSE(NoslVudu());
  Close();
  EXPECT_EQ(OpenMonth(), Apr(1));
  EXPECT_EQ(CountRows("A_PPM"), 0);
  EXPECT_EQ(CountRows("A_ARCPPM"), 9);
  EXPECT_EQ(RowOf("A_IZM", vacation).Date("DATUMS"), Apr(1));
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 23 AND DAT_S < :april", {{"april", Apr(1)}}), 0);
  EXPECT_EQ(Figure(anna, "VAC_DAYS_START"), -8.333);

  RunForAll();
  EXPECT_EQ(Lines(anna), "01 811.36; SN 85.19; IN 145.23");
}

TEST_F(MonthClosing, KeepsTheKindOfEachRun) {
  const int anna = Hire();
  AddDeduction(anna, "AV", 300);
  SetKind(CalculationKind::Advance);
  RunForAll();
  Close();
  AddVacation(anna, {Mar(25), Mar(31)});
  SetKind(CalculationKind::Interim);
  RunForAll();
  Close();
  RunForAll();
  Close();

  EXPECT_EQ(OpenMonth(), Apr(1));
  EXPECT_EQ(ColumnTexts("SELECT APR_NR || ':' || VEIDS || ':' || STATUS FROM A_ARCAPR "
                        "ORDER BY APR_NR"),
            (QStringList{"1:2:11", "2:3:11", "3:1:11"}));
}

TEST_F(MonthClosing, PreparesTheNextMonth) {
  const int leaver = Hire({.to = Mar(31)});
  const int newcomer = Hire({.from = Apr(10)});
  const int two_weeks = HireOnCycle(1, "D10", 2);
  const int rolling = HireOnCycle(2, "D10", 7);
  const DayString march = GetKadriTabele(rolling).days;
  const int anna = Hire({.salary = 1260});
  const int vacation = AddEvent(
      anna, EventKind::Vacation,
      {{"KODS1", 0}, {"DAT_S", Apr(1)}, {"DAT_B", Apr(5)}, {"DAT_3", Apr(1)}, {"SUMMA", 1}});
  const int bonus = AddPayment(anna, "NMA", 5);
  RunForAll();
  Close();

  EXPECT_EQ(Figure(leaver, "APR_STATUS"), -1);
  EXPECT_EQ(Figure(newcomer, "APR_STATUS"), 0);
  // From Friday 1 March to Monday 1 April five weeks have begun, and 31 days have passed.
  EXPECT_EQ(Figure(two_weeks, "DGR_NED"), 1);
  EXPECT_EQ(Figure(rolling, "DGR_NED"), 8);
  EXPECT_EQ(GetKadriTabele(rolling, {.month = Mar(1)}).days.Text(), march.Text());
  EXPECT_EQ(RowOf("N_KADRI", rolling).Date("VIRSST_FROM"), Apr(1));
  EXPECT_EQ(RowOf("N_KADRI", rolling).Date("VIRSST_TO"), QDate(2024, 6, 30));
  EXPECT_EQ(RowOf("A_IZM", bonus).Date("DATUMS"), Mar(1));
  EXPECT_EQ(RowOf("A_IZM", vacation).Double("SUMMA"), 60);
  EXPECT_EQ(GetKadriTabele(anna).days.Code(1), DayCode::Vacation);
}

// A vacation that starts in the month just opened is priced again, as its form would price it
// then: on an hourly average at the hour's rate to the cent, not a single-precision 6.2600002.
// October to March give 6055 for 968 hours, 6.26 an hour.
TEST_F(MonthClosing, ANewMonthPricesAStartingVacationAsItsFormDoes) {
  ChangeRow("N_DGR", 1, {{"ST", AverageKind::Hourly}});
  const int anna = Hire({.salary = 1050});
  for (int back = 1; back <= 6; ++back) {
    AddClosedMonth(anna, AddMonths(Mar(1), -back), {{"01", 1001, 20, 160}});
  }
  const int vacation = AddEvent(anna, EventKind::Vacation,
                                {{"KODS1", 0},
                                 {"DAT_S", Apr(10)},
                                 {"DAT_B", Apr(16)},
                                 {"TXT2", 5},
                                 {"DAT_3", Apr(1)},
                                 {"SUMMA", 1}});
  RunForAll();
  Close();

  EXPECT_EQ(RowOf("A_IZM", vacation).Double("SUMMA"), 6.26);
  EventRow priced;
  ASSERT_TRUE(priced.Take(vacation));
  SplitVacationDays(priced);
  EXPECT_EQ(priced.Double("SUMMA"), 6.26);
}

// 8.00 an hour for eight hours a day, from Thursday 4 January to Thursday 21 March: January's 20
// days, February's 21 and March's 15, 448 hours for 3584, are 64.00 a day. His 3.334 unused days
// are archived at that, 213.38, with 23.59 % on it, and the public holiday that his time sheet pays
// costs the same day. (Counting March's hours but not its days gave 3584 / 41 = 87.41.)
TEST_F(MonthClosing, ArchivesANewcomersReserveAtTheAverageOfHisWholeMonth) {
  ChangeRow("N_DGR", 1, {{"ATT_VEIDS", AbsencePay::AverageEarnings}});
  const int newcomer = Hire({.salary = 8,
                             .hourly = true,
                             .from = QDate(2024, 1, 4),
                             .to = Mar(21),
                             .more = {{"VAC_DAYS_START", 3.334}}});
  AddClosedMonth(newcomer, QDate(2024, 1, 1), {{"01", 1280, 20, 160}}, {{"VAC_DAYS_END", 1.5}});
  AddClosedMonth(newcomer, Feb(1), {{"01", 1344, 21, 168}}, {{"VAC_DAYS_END", 3.334}});
  AddTimeSheet(newcomer, {{"KODS2", 1}});
  RunForAll();
  EXPECT_THAT(Lines(newcomer).toStdString(), testing::StartsWith("ASD 64; 01 960;"));
  Close();

  const Row archived = Db().SelectOne(
      "SELECT a.* FROM A_ARC a JOIN A_ARCPRM m ON m.ISN = a.ISARCPRM "
      "WHERE a.ISKADRI = :k AND m.MEN_S = :march",
      {{"k", newcomer}, {"march", Mar(1)}});
  EXPECT_EQ(RoundTo(archived.Double("VAC_AMT_START"), 2), 213.38);
  EXPECT_EQ(archived.Double("VAC_TAX_AMT_START"), 50.34);
}

TEST_F(MonthClosing, AFailureAtAnyStepChangesNothing) {
  const int anna = HireOnCycle(2, "D10", 1);
  AddVacation(anna, {Mar(25), Apr(5)});
  AddVacation(Hire(), {Apr(8), Apr(12)}, {{"DAT_3", Apr(1)}});
  Db().Execute("DELETE FROM A_IZM WHERE ISIM = 23 AND DATUMS > :march", {{"march", Mar(1)}});
  Hire({.to = Mar(31)});
  RunForAll();
  const QStringList before = Everything();

  const std::pair<const char*, const char*> steps[] = {
      {"A_ARCPPM BEFORE INSERT", "TRUE"},
      {"A_IZM BEFORE UPDATE", "NEW.DATUMS <> OLD.DATUMS"},
      {"A_ARCPRM BEFORE INSERT", "TRUE"},
      {"A_IZM BEFORE DELETE", "TRUE"},
      {"N_KADRI BEFORE UPDATE", "NEW.DGR_NED <> OLD.DGR_NED"},
      {"A_IZM BEFORE UPDATE", "NEW.SUMMA <> OLD.SUMMA"},
      {"N_KADRI BEFORE UPDATE", "NEW.VIRSST_TO <> OLD.VIRSST_TO"},
      {"A_IZM BEFORE INSERT", "TRUE"},
      {"N_KADRI BEFORE UPDATE", "NEW.APR_STATUS = -1"},
      {"N_KADRI BEFORE UPDATE", "NEW.VAC_DAYS_START < 0"},
  };
  for (const auto& [event, condition] : steps) {
    SCOPED_TRACE(std::string(event) + " " + condition);
    Db().Disconnect();  // Prepared statements would not know the new trigger.
    Db().Execute(QString("RECREATE TRIGGER SPOIL FOR %1 AS BEGIN IF (%2) THEN EXCEPTION "
                         "UNKNOWN_PAY_CODE 'Sabojāts'; END")
                     .arg(event, condition));
    Db().Commit();
    user.Expect("Noslēgt tekošo mēnesi?", Answer::Yes);
    user.Expect("MĒNEŠA NOSLĒGŠANA!");
    user.Expect("Sabojāts");
    ASSERT_FALSE(NoslVudu());
    EXPECT_EQ(OpenMonth(), Mar(1));
    EXPECT_TRUE(Everything() == before);
  }
}

// Another user cancels the calculation after this one has agreed to close the month that he saw
// calculated: the closing is refused, where it used to archive the month without its pay.
TEST_F(MonthClosing, IsRefusedWhenTheCalculationChangedAfterTheQuestion) {
  const int anna = Hire();
  RunForAll();
  class OtherUserCancels : public ProgressSink {
   public:
    void SetShown(bool) override {}
    void AddLine(const QString& text) override {
      if (text != "saglabāju datus...") return;
      Database other;
      other.Connect(Db().Address());
      other.Call("ATC_ALL_VUDU");
      other.Execute("UPDATE N_PRM SET APR_STATUS = 0");
      other.Commit();
      cancelled = Everything();
    }
    void StartCounting(int) override {}
    void Advance(int) override {}

    QStringList cancelled;

   private:
    Seam<ProgressSink> installed_{*this};
  } other_user;
  user.Expect("Noslēgt tekošo mēnesi?", Answer::Yes);
  user.Expect("MĒNEŠA NOSLĒGŠANA!");
  user.Expect("Cits lietotājs tikko mainīja aprēķinu. Pārbaudiet to un mēģiniet noslēgt vēlreiz.");
  EXPECT_FALSE(NoslVudu());
  EXPECT_EQ(OpenMonth(), Mar(1));
  EXPECT_EQ(Figure(anna, "APR_STATUS"), 0);
  EXPECT_TRUE(Everything() == other_user.cancelled);
}

TEST_F(MonthClosing, VacationDaysOfAClosedMonthAreWorkedOutAnew) {
  const QDate january(2024, 1, 1);
  const int anna = Hire({.more = {{"PENSIONARS_IZD", "T"}}});
  AddClosedMonth(anna, january, {{"01", 1000, 20, 160}}, {{"VAC_DAYS_END", 20}});
  DayString days = GetKadriTabele(anna, {.month = Feb(1)}).days;
  days.SetCode(1, DayCode::Unjustified);
  const int february = AddClosedMonth(
      anna, Feb(1),
      {{"04", 600, 12}, {"04", 150, 3, 0, 0, {{"SUBCODE", VacationKind::Additional}}}},
      {{"TABELE", days}});
  for (const auto& [kind, count] :
       {std::pair{VacationKind::Annual, 2}, {VacationKind::Compensation, 4}}) {
    AddEvent(anna, EventKind::Vacation,
             {{"DATUMS", Feb(1)},
              {"DAT_S", Feb(5)},
              {"DAT_B", Feb(20)},
              {"KODS1", kind},
              {"KODS", count}});
  }

  user.Expect("Pārrēķins pabeigts!");
  RecalculateVacationDays(Feb(1));
  const Row archived = RowOf("A_ARC", february);
  EXPECT_EQ(archived.Double("VAC_DAYS_START"), 20);
  // 0.97 of the month earns 1.617; 10 days were taken and 4 compensated.
  EXPECT_EQ(archived.Double("VAC_DAYS_END"), 7.617);
  // February's own 20 days count at 1000 / 21 a day, with January's 1000 for 20: 48.81 a day.
  EXPECT_EQ(archived.Double("VAC_AMT_START"), 976.2);
  EXPECT_EQ(archived.Double("VAC_TAX_AMT_START"), 214.18);

  user.Expect("Pārrēķins pabeigts!");
  RecalculateVacationDays(Mar(1));
  EXPECT_EQ(Figure(anna, "VAC_DAYS_START"), 7.617);
  EXPECT_EQ(CountRows("O_LOG WHERE DARBIBA = 'Pārreķina'"), 2);
}

}  // namespace
}  // namespace meldrux
