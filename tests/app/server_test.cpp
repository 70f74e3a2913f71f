#include <QProcess>

#include "core/data_module.h"
#include "core/month_hold.h"
#include "core/months.h"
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

  const ClosingMark mark;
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

// The half of the test below that it runs as a program of its own, one that opens files by itself:
// it tries the file that the server has open, then opens a file of its own and holds it until it
// is killed.
using ServerChild = Test;

TEST_F(ServerChild, OpensFilesByItself) {
  const QString servers = qEnvironmentVariable("MELDRUX_TEST_SERVERS_FILE");
  if (servers.isEmpty()) GTEST_SKIP() << "run by the test below";
  Database refused;
  std::printf("%s\n", qUtf8Printable(ErrorOf([&] { refused.Connect(PayrollAddress(servers)); })));
  Database own;
  own.Create({.path = qEnvironmentVariable("MELDRUX_TEST_OWN_FILE"), .forced_writes = false});
  std::printf("holding\n");
  std::fflush(stdout);
  for (;;) QThread::sleep(1);
}

// A file has one engine at a time: the server's, or that of a program that opens it by itself.
// Whichever comes second is told what stands in its way and how to reach the file.
TEST_F(OnServer, AFileThatTheServerOrAProgramWithoutItHasOpenIsToldOfInTheProgramsWords) {
  const QString servers = payroll.section(u':', 1);
  // Beside the server's, for a program opens files of one folder only.
  const QString own = QFileInfo(servers).dir().filePath("own.fdb");
  QProcess program;
  StartChildTest(program, "ServerChild.OpensFilesByItself",
                 {{"MELDRUX_TEST_SERVERS_FILE", servers}, {"MELDRUX_TEST_OWN_FILE", own}});
  QByteArray said;
  while (!said.contains("holding") && program.waitForReadyRead(30'000)) {
    said += program.readAllStandardOutput();
  }
  Database through_server;
  const QString refused = ErrorOf(
      [&] { through_server.Connect(PayrollAddress(payroll.section(u':', 0, 0) + ':' + own)); });
  program.kill();
  program.waitForFinished();

  const auto told = [](const QString& file) {
    return QString(
               "Datu bāze %1 jau ir atvērta citādi: caur Firebird serveri vai programmā, kas to "
               "atvērusi bez servera, un abos veidos reizē to atvērt nevar. Ja datu bāze ir "
               "serverī, atveriet to caur serveri, pievienojot sarakstam kā "
               "serveris:/ceļš/fails.fdb; citādi mēģiniet vēlreiz, kad otra programma to būs "
               "aizvērusi.")
        .arg(file);
  };
  EXPECT_THAT(QString::fromUtf8(said).toStdString(),
              testing::HasSubstr(told(servers).toStdString()));
  EXPECT_EQ(refused, told(own));
}

}  // namespace
}  // namespace meldrux
