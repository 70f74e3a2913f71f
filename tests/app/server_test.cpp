#include "core/data_module.h"
#include "core/months.h"
#include "payroll/month_hold.h"
#include "payroll/ui/launchers.h"
#include "registers/ui/launchers.h"
#include "support/builders.h"
#include "support/loopback_server.h"

// The program as several users run it: each copy connected to one database behind a Firebird
// server, here a server of the test's own on the loopback interface.

namespace meldrux {
namespace {

using OnServer = ServerTest;

TEST_F(OnServer, TwoCopiesSeeEachOthersSavesAndTheMonthIsClosedByOneAlone) {
  Database other;
  other.Connect(PayrollAddress(payroll));

  const int unit = AddRow("N_STRV", {{"STRV_NOS", "Birojs"}});
  EXPECT_EQ(other.SelectValue("SELECT STRV_NOS FROM N_STRV WHERE ISN = :k", {{"k", unit}}),
            "Birojs");
  other.Execute("UPDATE N_STRV SET STRV_NOS = 'Noliktava' WHERE ISN = :k", {{"k", unit}});
  // Not yet committed: the other copy's change is its own.
  EXPECT_EQ(RowOf("N_STRV", unit).Text("STRV_NOS"), "Birojs");
  other.Commit();
  EXPECT_EQ(RowOf("N_STRV", unit).Text("STRV_NOS"), "Noliktava");

  Hire({.salary = 1000, .unit = "Noliktava"});
  Window& calculation = *CheckAprekinsForm(nullptr);
  calculation.Show();
  user.Expect("Veikt aprēķinu?", Answer::Yes);
  Click(calculation, "AprBitBtn");
  user.Expect("Ar programmu strādā vēl kāds!");
  Click(calculation, "NoslBitBtn");
  EXPECT_EQ(OpenMonth(), QDate(2024, 3, 1));

  other.Disconnect();
  user.Expect("Noslēgt tekošo mēnesi?", Answer::Yes);
  user.Expect("NOSLĒGŠANA!", Answer::Ok);
  Click(calculation, "NoslBitBtn");
  EXPECT_EQ(OpenMonth(), QDate(2024, 4, 1));
}

// What a closing of March by this copy is told before it changes anything; empty when it may go on.
QString RefusalOfClosing() {
  Db().Commit();
  try {
    const UnitOfWork closing;
    HoldMonthForClosing(ShownCalculation::AsShown());
    return {};
  } catch (const Error& refusal) {
    return refusal.Message();
  }
}

TEST_F(OnServer, ACalculationAndAClosingByTwoCopiesKeepEachOtherAway) {
  Database other;
  other.Connect(PayrollAddress(payroll));
  std::optional<CalculationHold> calculating;
  {
    const Seam<Database> as_other(other);
    calculating.emplace(ShownCalculation::AsShown());
  }
  EXPECT_EQ(RefusalOfClosing(),
            "Mēnesi pašlaik aprēķina cits lietotājs. Mēģiniet vēlreiz, kad viņš būs beidzis.");
  // As when that copy is killed: the server ends its connection, and what it held with it.
  other.Disconnect();
  EXPECT_EQ(RefusalOfClosing(), "");
  {
    const Seam<Database> as_other(other);
    calculating.reset();
  }

  const UnitOfWork closing;
  HoldMonthForClosing(ShownCalculation::AsShown());
  const Seam<Database> as_other(other);
  try {
    CalculationHold refused(ShownCalculation::AsShown());
    ADD_FAILURE() << "a calculation began during the closing";
  } catch (const Error& refusal) {
    EXPECT_EQ(refusal.Message(),
              "Mēnesi pašlaik noslēdz cits lietotājs. Mēģiniet vēlreiz, kad viņš būs beidzis.");
  }
}

TEST_F(OnServer, AStoppedServerUnderAnOpenEditIsToldAndNothingBreaks) {
  AddRow("N_STRV", {{"STRV_NOS", "Birojs"}});
  ClassifierWindow& window = *CheckStrvForm(nullptr);
  window.Show();
  Type(window, "STRV_NOS", "Galvenais birojs");

  server.Stop();
  user.Expect("Nav savienojuma ar datu bāzi.");
  Press(window, Qt::Key_F2);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(TextOf(window, "STRV_NOS"), "Galvenais birojs");
}

}  // namespace
}  // namespace meldrux
