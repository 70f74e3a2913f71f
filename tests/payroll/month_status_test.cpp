#include <optional>
#include <thread>

#include "core/employee_month_status.h"
#include "core/month_hold.h"
#include "core/months.h"
#include "payroll/calculation_fixture.h"
#include "payroll/calculation_run.h"
#include "payroll/calculation_status.h"
#include "payroll/closing.h"
#include "payroll/ui/launchers.h"
#include "platform/host/progress.h"
#include "platform/host/seam.h"

// The month's status against its employees: a month is closed only with everyone's salary, and
// the status is brought into line with the employees only by a user who holds the month.

namespace meldrux {
namespace {

constexpr char kRefusal[] =
    "Mēnesi nevar noslēgt: darbinieku skaits bez aprēķinātas algas – %1. Aprēķiniet viņu algu un "
    "mēģiniet vēlreiz.";

class MonthStatus : public CalculationTest {
 protected:
  // "1 / 1 close": calculated and not calculated, and whether "Noslēgt" is offered.
  static QString Shown() {
    QWidget& window = RunWindow();
    return TextOf(window, "AprStaticText").trimmed() +
           (Find(window, "NoslBitBtn").isEnabled() ? " close" : "");
  }

  // What a closing may not change; the audit row of the attempt aside.
  static QStringList Kept() {
    QStringList rows = Everything();
    rows.removeIf([](const QString& row) { return row.startsWith("O_LOG|"); });
    return rows;
  }

  static int StoredStatus() { return Db().SelectValue("SELECT APR_STATUS FROM N_PRM").toInt(); }

  const int anna = Hire();
  const int bruno = Hire({.name = "Bruno", .surname = "Kalns", .salary = 2000});
  // Not employed in March, so nobody waits for his pay.
  const int later = Hire({.name = "Cilda", .from = Apr(1)});
};

// The month says calculated, as a wrong path may leave it, while Bruno has no pay: "Noslēgt" used
// to archive March without him.
TEST_F(MonthStatus, AMonthMarkedCalculatedIsNotClosedWithoutEveryonesSalary) {
  Calculate(anna);
  SetRates({{"APR_STATUS", CalculationStatus::Calculated}});
  EXPECT_EQ(Shown(), "1 / 1 close");
  const QStringList before = Kept();

  user.Expect("Noslēgt tekošo mēnesi?", Answer::Yes);
  user.Expect("MĒNEŠA NOSLĒGŠANA!", Answer::Ok);
  user.Expect(QString(kRefusal).arg(1));
  Click(RunWindow(), "NoslBitBtn");
  EXPECT_EQ(Kept(), before);
  EXPECT_EQ(OpenMonth(), Mar(1));
  EXPECT_EQ(Shown(), "1 / 1 close");

  Calculate(bruno);
  user.Expect("Noslēgt tekošo mēnesi?", Answer::Yes);
  user.Expect("MĒNEŠA NOSLĒGŠANA!", Answer::Ok);
  Click(RunWindow(), "NoslBitBtn");
  EXPECT_EQ(OpenMonth(), Apr(1));
  // Both with their pay.
  EXPECT_EQ(CountRows(R"(A_ARC a JOIN A_ARCPRM m ON m.ISN = a.ISARCPRM
                         WHERE m.MEN_S = :march AND EXISTS (SELECT 1 FROM A_ARCPPM l
                                                            WHERE l.ISARC = a.ISN))",
                      {{"march", Mar(1)}}),
            2);
}

// An advance pays nobody's salary, however calculated it is: closing the month on it would
// archive March with the advance alone.
TEST_F(MonthStatus, AMonthOfAnAdvanceAloneIsNotClosed) {
  AddDeduction(anna, "AV", 300);
  SetKind(CalculationKind::Advance);
  RunForAll();
  ASSERT_EQ(RunStatus(), 1);
  const QStringList before = Kept();

  user.Expect("Noslēgt tekošo mēnesi?", Answer::Yes);
  user.Expect("MĒNEŠA NOSLĒGŠANA!", Answer::Ok);
  user.Expect(QString(kRefusal).arg(2));
  EXPECT_FALSE(NoslVudu());
  EXPECT_EQ(Kept(), before);
}

// Another user holds the month, cancelling everyone: the counts this user can see say calculated,
// and writing them would leave the month calculated without a line of pay.
TEST_F(MonthStatus, IsNotSettledWhileAnotherUserHoldsTheMonth) {
  RunForAll();
  SetRates({{"APR_STATUS", CalculationStatus::PartlyCalculated}});
  Database other;
  other.Connect(Db().Address());
  other.SelectValue("SELECT MEN_S FROM N_PRM WITH LOCK");
  other.Call("ATC_ALL_VUDU");
  other.Execute("UPDATE N_PRM SET APR_STATUS = 0");

  EXPECT_EQ(SettleCalculationStatus().status, CalculationStatus::PartlyCalculated);
  other.Commit();
  EXPECT_EQ(StoredStatus(), 0);
  EXPECT_EQ(SettleCalculationStatus().status, CalculationStatus::NotCalculated);
  EXPECT_EQ(RunStatus(), 0);
}

// An entry that meets the month held by anything but a closing waits until it is let go, and then
// compares the month it was made for: here the other user moved the month meanwhile, so nothing is
// written and the user is told where it can go.
TEST_F(MonthStatus, AnEntryWaitsOutAMomentsHoldAndThenMeetsTheMonthAsItIs) {
  const QDate march = OpenMonth();
  Database other;
  other.Connect(Db().Address());
  other.SelectValue("SELECT MEN_S FROM N_PRM WITH LOCK");
  other.Execute("UPDATE N_PRM SET MEN_S = :april", {{"april", march.addMonths(1)}});
  ALittleLater let_go([&] { other.Commit(); }, std::chrono::milliseconds(500));
  Db().Commit();
  const QString said = ErrorOf([&] { HoldMonthForEntry(march); });
  let_go.Wait();
  Db().Rollback();
  EXPECT_EQ(said.toStdString(),
            ("Cits lietotājs tikko noslēdza mēnesi " + MonthCaption(march) +
             ", tāpēc nekas netika saglabāts. To var ievadīt tagad atvērtajā mēnesī " +
             MonthCaption(march.addMonths(1)) + ".")
                .toStdString());
  EXPECT_EQ(HoldMonthForEntry(march.addMonths(1)), march.addMonths(1));
}

// An edit that sets a calculated employee back counts the month anew, with the month held: made in
// part while another is calculated, not made once nobody is; and while another user closes the
// month it is refused in the month's own words, before anything is changed.
TEST_F(MonthStatus, AnEmployeeSetBackIsCountedWithTheMonthHeld) {
  RunForAll();
  {
    Database other;
    other.Connect(Db().Address());
    std::optional<ClosingMark> closing;
    {
      const Seam<Database> as_other(other);
      closing.emplace();
    }
    other.SelectValue("SELECT MEN_S FROM N_PRM WITH LOCK");
    Db().Commit();
    EXPECT_THAT(ErrorOf([&] { SetBackToBeCalculated(anna); }).toStdString(),
                testing::HasSubstr("Mēnesi pašlaik noslēdz cits lietotājs."));
    Db().Rollback();
    EXPECT_EQ(Figure(anna, "APR_STATUS"), 1);
  }
  EXPECT_TRUE(SetBackToBeCalculated(anna));
  EXPECT_EQ(StoredStatus(), static_cast<int>(CalculationStatus::PartlyCalculated));
  EXPECT_TRUE(SetBackToBeCalculated(bruno));
  EXPECT_EQ(StoredStatus(), static_cast<int>(CalculationStatus::NotCalculated));
}

// Half way through another user's run the status is his to write when he ends, from what he did.
TEST_F(MonthStatus, IsNotSettledWhileAnotherUserCalculatesTheMonth) {
  RunForAll();
  SetRates({{"APR_STATUS", CalculationStatus::PartlyCalculated}});
  class SecondUser : public ProgressSink {
   public:
    void SetShown(bool) override {}
    void AddLine(const QString& text) override {
      if (text != "aprēķins: Kalns Bruno") return;
      Database other;
      other.Connect(Db().Address());
      const Seam<Database> as_other(other);
      settled = SettleCalculationStatus().status;
      stored = StoredStatus();
    }
    void StartCounting(int) override {}
    void Advance(int) override {}

    std::optional<CalculationStatus> settled;
    int stored = 0;

   private:
    Seam<ProgressSink> installed_{*this};
  } second_user;
  RunForAll();
  EXPECT_EQ(second_user.settled, CalculationStatus::PartlyCalculated);
  EXPECT_EQ(second_user.stored, 3);
  EXPECT_EQ(StoredStatus(), 1);
}

}  // namespace
}  // namespace meldrux
