#include "app/ui/start_up.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include "core/database_creation.h"
#include "support/full_disk.h"

#include "app/database_list.h"
#include "app/ui/main_form.h"
#include "app/users.h"
#include "platform/formats/workbook.h"
#include "platform/host/files.h"
#include "platform/host/settings.h"
#include "support/full_disk.h"
#include "support/payroll_fixture.h"

namespace meldrux {
namespace {

using testing::ElementsAre;

void EnterLogin(QWidget& login, const QString& name, const QString& password) {
  Type(login, "UserEdit", name);
  Type(login, "PasswordEdit", password);
  Click(login, "OkBitBtn");
}

using FirstStart = Test;

TEST_F(FirstStart, MakesADatabaseAndLetsTheAdministratorIn) {
  WhenShown("PasswordForm", [](QWidget& login) {
    Snapshot(*ShownWindow("StartForm"));
    Snapshot(login);
    EXPECT_EQ(TextOf(login, "UserEdit"), "ADMIN");
    Press(login, Qt::Key_Return);
  });
  TMainForm* main_form = StartProgram();
  ASSERT_TRUE(main_form);
  EXPECT_FALSE(ShownWindow("StartForm"));
  Snapshot(*main_form);
  QStringList panels;
  for (const char* panel : {"Date", "Kind", "Database", "Status", "Month"}) {
    panels << TextOf(*main_form, panel + QString("Panel"));
  }
  EXPECT_THAT(panels, ElementsAre("20 Mar 2024", "Zoze", "Meldrux", "Nav aprēķināts",
                                  "Aprēķina mēnesis: Mar, 2024"));
  EXPECT_EQ(CountRows("A_DOK_VEIDS"), 29);
  EXPECT_EQ(RegReadString("user_name"), "ADMIN");
  DestroyWindows();

  // The second run goes the whole way, to the end of the event loop.
  WhenShown("PasswordForm", [](QWidget& login) {
    EXPECT_EQ(login.focusWidget()->objectName(), "PasswordEdit");
    Click(login, "OkBitBtn");
    QTimer::singleShot(0, [] { Press(*ShownWindow("MainForm"), Qt::Key_Q, Qt::ControlModifier); });
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(RegValueExists("MainFormWidth"));
  EXPECT_THAT(
      ColumnTexts("SELECT PIEZIMES FROM O_LOG"),
      ElementsAre("Veiksmīgi ielogojas lietotājs ADMIN", "Veiksmīgi ielogojas lietotājs ADMIN"));
  EXPECT_EQ(CountRows("A_DOK_VEIDS"), 29);
  EXPECT_EQ(CountRows("N_USERS"), 1);
}

TEST_F(FirstStart, SettingsThatCannotBeReadAreNamedAndLeftAsTheyAre) {
  const QString file = SettingsFile();
  QDir().mkpath(QFileInfo(file).path());
  QByteArray noise(4096, 0);
  QRandomGenerator bytes(17);
  for (char& byte : noise) byte = static_cast<char>(bytes.bounded(256));
  WriteWholeFile(file, noise);

  user.Expect(file);
  EXPECT_EQ(RunProgram(), EXIT_FAILURE);
  EXPECT_EQ(ReadWholeFile(file), noise);
  EXPECT_FALSE(QFile::exists(UserDataFolder() + "/meldrux.fdb"));

  // Nor is one read that is larger than any, or no file at all: a pipe would hold the program.
  const QByteArray large = QByteArray("[General]\n") + QByteArray(5 << 20, 'x') + '\n';
  WriteWholeFile(file, large);
  user.Expect(file);
  EXPECT_EQ(RunProgram(), EXIT_FAILURE);
  EXPECT_EQ(ReadWholeFile(file).size(), large.size());
  ASSERT_TRUE(QFile::remove(file));
  ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
  user.Expect(file);
  EXPECT_EQ(RunProgram(), EXIT_FAILURE);
  EXPECT_FALSE(QFileInfo(file).isFile());
  QFile::remove(file);
}

// The half of the test below that it runs inside a filesystem of its own, that it fills.
class FirstStartChild : public FirstStart {};

TEST_F(FirstStartChild, LogsInOnAFullDisk) {
  const QString disk = FullDisk();
  if (disk.isEmpty()) GTEST_SKIP() << "run by the test below";
  const QString database = disk + "/payroll.fdb";
  CreatePayrollDatabase(database, Today());
  FillDisk(disk);
  RegWriteString(database, "Pilns", "Db");
  WhenShown("PasswordForm", [&](QWidget& login) {
    user.Expect("nav vietas");
    Click(login, "OkBitBtn");
    EXPECT_TRUE(login.isVisible());
    Click(login, "AtliktBitBtn");
  });
  EXPECT_FALSE(StartProgram());
}

TEST_F(FirstStart, OnAFullDiskTheLoginSaysSoAndTheProgramLives) {
  if (!CanMountADisk()) GTEST_SKIP() << "only the administrator can make a filesystem to fill";
  RunOnAFullDisk(folder.Path(), 24, "FirstStartChild.LogsInOnAFullDisk");
}

// The half of the test below that it runs as a program of its own and kills while it makes a
// workbook. A suite whose name ends in "Child" is left out of the list of tests to run.
class WorkbookChild : public Test {};

TEST_F(WorkbookChild, SavesUntilKilled) {
  if (qEnvironmentVariableIsEmpty("MELDRUX_TEST_WORKBOOK")) GTEST_SKIP() << "run by the test below";
  Workbook book("Algas");
  for (int row = 0; row < 60'000; ++row) {
    book.Set(row, 0, QString("Anna Bērziņa %1").arg(row));
    book.Set(row, 1, "010180-12345");
    book.Set(row, 2, 1000.0 + row);
  }
  for (;;) book.Save(qEnvironmentVariable("MELDRUX_TEST_WORKBOOK"));
}

TEST_F(FirstStart, TheStartRemovesTheWorkbooksThatKilledExportsLeftAndKeepsOneBeingMade) {
  const PrivateFolder temp;
  const auto left = [&] { return QDir(temp.Path()).entryList({"meldrux-workbook-*"}, QDir::Dirs); };
  QProcess child;
  StartChildTest(child, "WorkbookChild.SavesUntilKilled",
                 {{"TMPDIR", temp.Path()}, {"MELDRUX_TEST_WORKBOOK", folder.File("algas.xlsx")}});
  for (int wait = 0; wait < 1000 && left().isEmpty(); ++wait) QThread::msleep(10);
  child.kill();
  ASSERT_TRUE(child.waitForFinished());
  ASSERT_EQ(left().size(), 1);

  qputenv("TMPDIR", QFile::encodeName(temp.Path()));
  // The workbook of a program that is still at work.
  const WorkFolder held("workbook");
  WhenShown("PasswordForm", [](QWidget& login) { Click(login, "AtliktBitBtn"); });
  EXPECT_FALSE(StartProgram());
  qunsetenv("TMPDIR");
  EXPECT_THAT(left(), ElementsAre(QFileInfo(held.Path()).fileName()));
}

class Login : public PayrollTest {
 protected:
  Login() {
    RegWriteString(folder.File("missing.fdb"), "Pazudusi", "Db");
    RegWriteString(database_path, "Ozols", "Db");
    RegWriteInt(1, "datu_bazes_index");
    data_module.UserName.clear();
  }
};

TEST_F(Login, AdmitsOnlyAKnownUserWithHerPassword) {
  const int anna = SaveUser(0, {.name = "Anna", .password = "Ābols1č"});
  Db().Execute(
      "INSERT INTO O_TIESIBAS (ISUSER, ISRIGHT, RTYPE) SELECT :anna, ISN, 'R' FROM N_RIGHTS "
      "WHERE KODS = 38",
      {{"anna", anna}});
  Db().Commit();

  WhenShown("PasswordForm", [&](QWidget& login) {
    // With other users present, a missing ADMIN is not made anew.
    user.Expect("Tāds lietotājs neeksistē!");
    EnterLogin(login, "admin", "");
    EXPECT_EQ(TextOf(login, "StatusBar1"), "Šāds lietotājs nav reģistrēts sistēmā !!!");
    for (const char* wrong : {"", "Abols1c"}) {
      user.Expect("Nepareizi ievadīta parole!");
      EnterLogin(login, "anna", wrong);
    }
    EXPECT_EQ(data_module.UserName, "");
    EXPECT_EQ(RegReadString("last_user"), "ANNA");
    EnterLogin(login, " anna", " ābols1Č ");
  });
  TMainForm* main_form = StartProgram();
  ASSERT_TRUE(main_form);

  EXPECT_EQ(data_module.UserIsn, anna);
  EXPECT_THAT(ColumnTexts("SELECT IEVKODS FROM O_LOG"), ElementsAre("ANNA"));
  WhenShown("SysCon", [](QWidget& settings) {
    EXPECT_FALSE(Find(settings, "btSave").isEnabled());
    Press(settings, Qt::Key_Escape);
  });
  Trigger(*main_form, "Sistēmas iestādīšana");
  Trigger(*main_form, "Lietotāju tiesības");  // A window would fail the test.
  EXPECT_FALSE(ShownWindow("LietotajuTiesibas"));
  EXPECT_FALSE(ReadWholeFile(database_path).toUpper().contains("BOLS1"));
}

TEST_F(Login, LeavingEndsTheStartAndAMissingDatabaseLetsAnotherBeChosen) {
  WhenShown("PasswordForm", [](QWidget& login) { Click(login, "AtliktBitBtn"); });
  EXPECT_FALSE(StartProgram());
  EXPECT_FALSE(ShownWindow("StartForm"));
  EXPECT_FALSE(RegValueExists("user_name"));

  WhenShown("PasswordForm", [&](QWidget& login) {
    Choose(login, "cbDatBazes", "Pazudusi");
    user.Expect("missing.fdb nav atrasts");
    Click(login, "OkBitBtn");
    EXPECT_TRUE(login.isVisible());
    Snapshot(login, "login_after_a_missing_database");
    Choose(login, "cbDatBazes", "Ozols");
    Click(login, "OkBitBtn");
  });
  EXPECT_TRUE(StartProgram());
  EXPECT_EQ(data_module.DbTitle, "Ozols");
  EXPECT_FALSE(QFile::exists(folder.File("missing.fdb")));
}

// This program has its database's folder in hand already, as after a wrong password.
TEST_F(Login, ADatabaseOfAnotherFolderIsKeptForTheNextStart) {
  QDir(folder.Path()).mkdir("elsewhere");
  WriteWholeFile(folder.File("elsewhere/other.fdb"), "not opened");
  RegWriteString(folder.File("elsewhere/other.fdb"), "Citur", "Db");
  WhenShown("PasswordForm", [&](QWidget& login) {
    Choose(login, "cbDatBazes", "Citur");
    user.Expect("Datu bāze \"Citur\" ir citā mapē");
    Click(login, "OkBitBtn");
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(ListedDatabases().value(RegReadInt("datu_bazes_index")), "Citur");
    Choose(login, "cbDatBazes", "Ozols");
    Click(login, "OkBitBtn");
  });
  EXPECT_TRUE(StartProgram());
  EXPECT_EQ(data_module.DbTitle, "Ozols");
}

}  // namespace
}  // namespace meldrux
