#include <QCoreApplication>
#include <QDir>

#include "platform/host/settings.h"
#include "support/builders.h"
#include "support/loopback_server.h"
#include "userreports/definition.h"
#include "userreports/free_data.h"
#include "userreports/refused_reports.h"
#include "userreports/ui/free_list.h"
#include "userreports/ui/launchers.h"

// The user reports where several users share the payroll on a server: the reports user made by
// the administrator, and the report database either made by the program at its first use or
// shared on the server from the script that the program writes out.

namespace meldrux {
namespace {

constexpr char kReportsPassword[] = "atskaites-2024";

class ReportsOnServer : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Hire({.salary = 1000, .unit = "Birojs"});
    Hire({.name = "Ints", .salary = 800, .unit = "Cehs"});

    // The administrator makes the reports user once, and each workstation is given his password.
    server.Isql({"-user", "SYSDBA", "-password", kServerPassword, payroll},
                QString("CREATE USER %1 PASSWORD '%2' USING PLUGIN Srp;\nCOMMIT;\n")
                    .arg(kReportsUser, kReportsPassword));
    RegWriteString(kReportsPassword, "reports_password");
  }
  void TearDown() override {
    CloseFreeData();
    ServerTest::TearDown();
  }

  // The report list as the menu opens it: a report of salaries by unit from the catalogue, saved
  // and run.
  void RunAReportFromTheList() {
    WhenShown("FreeList", [&](QWidget& window) {
      auto& list = dynamic_cast<TFreeList&>(window);
      ASSERT_TRUE(list.SQLFreeList.IsInserting());
      Type(list, "NOSAUKUMS", "Algas pa nodaļām");
      list.SQLFreeList.Set(
          "BRIVAS_FORMAS_FAILS",
          WriteDefinition({.select = {21, 12}, .order = {{21, "ASC"}}, .sum = {{12, "SUM"}}}));
      Click(list, "FreeList_SaglabatSB");
      WhenShown("BrowseForm", [&](QWidget& browse) {
        EXPECT_EQ(GridTexts(browse, "BrowseDBGrid"), QStringList({"Birojs|1000", "Cehs|800"}));
      });
      Click(list, "RunSpeedButton");
    });
    OpenFreeReports(nullptr);
  }
};

TEST_F(ReportsOnServer, TheFirstUseMakesTheReportDatabaseAmongTheUsersData) {
  RunAReportFromTheList();
  const QString made = DefaultFreeDatabasePath();
  EXPECT_TRUE(made.startsWith(UserDataFolder())) << made.toStdString();
  // Its locks are kept beside it, where the user may write, as for every file the program opens.
  EXPECT_FALSE(QDir(LockFolderFor(made)).isEmpty());
  Database free;
  free.Connect(PayrollAddress(made));
  EXPECT_EQ(free.SelectValue("SELECT NOSAUKUMS FROM N_FREE_LIST").toString(), "Algas pa nodaļām");
}

TEST_F(ReportsOnServer, AReportDatabaseSharedOnTheServerIsMadeFromTheWrittenScript) {
  QProcess program;
  program.start(QCoreApplication::applicationDirPath() + "/../meldrux", {"--free-db-script"});
  ASSERT_TRUE(program.waitForFinished(30'000));
  ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  const QString script = folder.File("free.sql");
  WriteWholeFile(script, program.readAllStandardOutput());
  const QString shared = server.DatabasePath("free.fdb");
  server.Isql({"-user", "SYSDBA", "-password", kServerPassword},
              QString("CREATE DATABASE '%1' DEFAULT CHARACTER SET WIN1257;\nINPUT '%2';\n")
                  .arg(shared, script));
  RegWriteString(shared, "free_db", "Free");

  RunAReportFromTheList();
  Database free;
  free.Connect(PayrollAddress(shared));
  EXPECT_EQ(free.SelectValue("SELECT NOSAUKUMS FROM N_FREE_LIST").toString(), "Algas pa nodaļām");
}

TEST_F(ReportsOnServer, AReportThatWouldWriteChangesNothing) {
  ASSERT_TRUE(CheckFreeData());
  ExpectReportsThatWriteChangeNothing(user);
}

}  // namespace
}  // namespace meldrux
