#include "app/backup.h"

#include <signal.h>

#include <QProcess>

#include "app/main_form_fixture.h"
#include "app/ui/start_up.h"
#include "platform/host/progress.h"
#include "platform/host/settings.h"
#include "support/readers.h"

namespace meldrux {
namespace {

using testing::ElementsAre;

class Backup : public MainFormTest {
 protected:
  // The surnames in the database that gbak restores from an archive.
  QStringList RestoredSurnames(const QString& path) {
    // Beside the test's database: the program takes the locks of one folder only.
    const PrivateFolder scratch;
    EXPECT_EQ(OutputOf("unzip", {"-Z1", path}).trimmed(), "meldrux.gbk");
    OutputOf("unzip", {path, "-d", scratch.Path()});
    OutputOf("gbak",
             {"-c", "-user", "SYSDBA", scratch.File("meldrux.gbk"), folder.File("back.fdb")});
    Database restored;
    restored.Connect(PayrollAddress(folder.File("back.fdb")));
    const Seam<Database> in_force(restored);
    return ColumnTexts("SELECT UZVARDS FROM N_KADRI");
  }

  // Stands in for gbak: notes its arguments and password, writes its backup unless told not to,
  // and ends as it is told.
  QString UseFakeGbak(int exit_status, const QString& then = {}, bool writes = true) {
    const QString program = folder.File("fake gbak");
    WriteWholeFile(program, QString("#!/bin/sh\necho \"$*|$ISC_PASSWORD\" >> '%1'\n%2%3\nexit %4\n")
                                .arg(calls, writes ? "echo data > \"$4\"\n" : "", then)
                                .arg(exit_status)
                                .toUtf8());
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    RegWriteString(program, "gbak", "arh");
    return program;
  }

  static QByteArray ReadWholeFileOrEmpty(const QString& path) {
    return QFile::exists(path) ? ReadWholeFile(path) : QByteArray();
  }

  const QString archive = folder.File("20032024.zip");
  const QString calls = folder.File("calls.txt");
};

TEST_F(Backup, AnOpenDatabaseIsBackedUpAndRestoresToTheSameRows) {
  Hire({.surname = "Bērziņa"});
  LogInWith({});
  Open("Datu arhivēšana", "DatuArhForm", [&](QWidget& form) {
    Check(form, "NoDatumaCheckBox");
    user.WillChoose(folder.File("any.zip"));
    user.Expect("Datu arhivēšana pabeigta!!!");
    Click(form, "VeidotBitBtn");
    EXPECT_EQ(TextOf(form, "ArhivsEdit"), archive);
    Check(form, "cbAuto");
    Snapshot(form);
    Click(form, "AtliktBitBtn");
  });
  EXPECT_THAT(RestoredSurnames(archive), ElementsAre("Bērziņa"));
  EXPECT_TRUE(BackupSettings::Stored().daily);
  EXPECT_EQ(BackupSettings::Stored().daily_time, "19:00");
}

TEST_F(Backup, OfAllDatabasesOneThatFailsKeepsItsLastArchive) {
  const QString copy = folder.File("Ozols un dēli.fdb");
  QFile::copy(database_path, copy);
  RegWriteString(folder.File("missing.fdb"), "Pazudusi", "Db");
  RegWriteString(copy, "../Ozols", "Db");
  QDir().mkdir(folder.File("Pazudusi"));
  WriteWholeFile(folder.File("Pazudusi/a.zip"), "yesterday");

  Open("Datu arhivēšana", "DatuArhForm", [&](QWidget& form) {
    Type(form, "ArhivsEdit", folder.File("a.zip"));
    Check(form, "VisasCheckBox");
    user.Expect("Arhīva fails nav izveidots!!!");
    Click(form, "VeidotBitBtn");
  });
  EXPECT_EQ(ReadWholeFile(folder.File("Pazudusi/a.zip")), "yesterday");
  EXPECT_TRUE(QFile::exists(folder.File("%2E.%2FOzols/a.zip")));
}

// gbak opens the file with the locks of the folder it is in. A file moved there while a program
// has it open from its old folder is refused, as a program opening it there is, and not read with a
// second lock table beside the first's.
TEST_F(Backup, OfADatabaseMovedWhileAnotherHasItOpenIsRefused) {
  const QString held = folder.File("held.fdb");
  ASSERT_TRUE(QFile::copy(database_path, held));
  Database other;
  other.Connect(PayrollAddress(held));
  QDir().mkdir(folder.File("moved"));
  const QString moved = folder.File("moved/held.fdb");
  ASSERT_TRUE(QFile::rename(held, moved));
  RegWriteString(moved, "Pārvietota", "Db");

  user.Expect("Arhīva fails nav izveidots!!!");
  EXPECT_FALSE(RunBackup({.archive = folder.File("a.zip"), .all_databases = true}));
  EXPECT_THAT(user.details.join(u'\n').toStdString(),
              testing::HasSubstr(QString("Datu bāzi %1 jau ir atvērusi cita programma no citas "
                                         "mapes; aizveriet to un mēģiniet vēlreiz.")
                                     .arg(moved)
                                     .toStdString()));
  EXPECT_FALSE(QFile::exists(folder.File("Pārvietota/a.zip")));
  EXPECT_FALSE(RegReadString("gbak", "arh").isEmpty()) << "gbak is not to blame";

  // Once the other has closed it, it is backed up where it is.
  other.Disconnect();
  EXPECT_TRUE(
      RunBackup({.archive = folder.File("a.zip"), .all_databases = true}, Replacing::Silently));
  EXPECT_TRUE(QFile::exists(folder.File("Pārvietota/a.zip")));
}

TEST_F(Backup, ThePasswordIsNotOnTheCommandLineAndNoCopyIsLeftBehind) {
  RegWriteString("slepena", "server_password");
  UseFakeGbak(/*exit_status=*/1);
  user.Expect("Arhīva fails nav izveidots!!!");
  EXPECT_FALSE(RunBackup({.archive = archive}));
  EXPECT_FALSE(QFile::exists(archive));

  const QStringList call = QString(ReadWholeFile(calls)).trimmed().split(u'|');
  EXPECT_FALSE(call[0].contains("slepena"));
  EXPECT_EQ(call[1], "slepena");
  EXPECT_FALSE(QFile::exists(call[0].section(u' ', -1)));
}

TEST_F(Backup, TheScheduleRunsInItsMinuteAndTellsOfABadTimeOnce) {
  UseFakeGbak(/*exit_status=*/0);
  const auto tick = [&](QTime time, bool daily, const QString& daily_time) {
    BackupSettings{.archive = folder.File("19032024.zip"),
                   .name_by_date = true,
                   .daily = daily,
                   .daily_time = daily_time}
        .Store();
    clock.now.setTime(time);
    QTimerEvent timeout(Find<QTimer>(main_form, "Timer1").timerId());
    QApplication::sendEvent(&Find<QTimer>(main_form, "Timer1"), &timeout);
    return QFile::remove(archive);
  };
  EXPECT_FALSE(tick({7, 4, 59}, true, "7:05"));
  {
    const ProgressScope calculation;
    EXPECT_FALSE(tick({7, 5}, true, "7:05"));
  }
  EXPECT_TRUE(tick({7, 5, 59}, true, "7:05"));
  EXPECT_EQ(BackupSettings::Stored().archive, archive);
  EXPECT_FALSE(tick({7, 6}, true, "07:05"));
  EXPECT_FALSE(tick({7, 5}, false, "07:05"));

  user.Expect("\"25:70\" nav derīgs");
  for (const int minute : {1, 2}) EXPECT_FALSE(tick({7, minute}, true, "25:70"));
}

TEST_F(Backup, WritesOverNoDatabaseNorOtherFileAndAsksBeforeReplacingAnArchive) {
  Hire({.surname = "Bērziņa"});
  LogInWith({});
  const QString precious = folder.File("precious.zip");
  WriteWholeFile(precious, "not an archive");
  const qint64 size = QFileInfo(database_path).size();
  QFile::link(database_path, folder.File("link.zip"));
  for (const QString& refused : {database_path, folder.File("link.zip"), precious}) {
    SCOPED_TRACE(refused.toStdString());
    Open("Datu arhivēšana", "DatuArhForm", [&](QWidget& form) {
      Type(form, "ArhivsEdit", refused);
      user.Expect("Arhīva fails nav izveidots!!!");
      Click(form, "VeidotBitBtn");
      Click(form, "AtliktBitBtn");
    });
  }
  EXPECT_EQ(ReadWholeFile(precious), "not an archive");
  EXPECT_EQ(QFileInfo(database_path).size(), size);
  EXPECT_FALSE(ReadWholeFile(database_path).startsWith("PK"));
  Db().Disconnect();
  EXPECT_EQ(ColumnTexts("SELECT UZVARDS FROM N_KADRI"), QStringList{"Bērziņa"});

  Open("Datu arhivēšana", "DatuArhForm", [&](QWidget& form) {
    Type(form, "ArhivsEdit", archive);
    user.Expect("Datu arhivēšana pabeigta!!!");
    Click(form, "VeidotBitBtn");
    const QByteArray first = ReadWholeFile(archive);
    user.Expect("jau ir. Vai to aizstāt?", Answer::No);
    Click(form, "VeidotBitBtn");
    EXPECT_EQ(ReadWholeFile(archive), first);
    user.Expect("jau ir. Vai to aizstāt?", Answer::Yes);
    user.Expect("Datu arhivēšana pabeigta!!!");
    Click(form, "VeidotBitBtn");
    Click(form, "AtliktBitBtn");
  });
  EXPECT_EQ(QFile::permissions(archive) & ~(QFile::ReadUser | QFile::WriteUser),
            QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_THAT(RestoredSurnames(archive), ElementsAre("Bērziņa"));
}

TEST_F(Backup, AGbakThatMakesNoBackupIsForgottenAndABadArchivePathIsNot) {
  const struct {
    const char* what;
    int exit_status;
    bool writes;
    QString archive;
    bool forgotten;
  } cases[] = {{"fails before writing", 1, false, archive, true},
               {"writes nothing and says it went well", 0, false, archive, true},
               {"writes, then fails", 1, true, archive, false},
               {"writes well into a folder that is not there", 0, true,
                folder.File("no/such/a.zip"), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString program = UseFakeGbak(c.exit_status, {}, c.writes);
    user.Expect("Arhīva fails nav izveidots!!!");
    EXPECT_FALSE(RunBackup({.archive = c.archive}));
    EXPECT_EQ(RegReadString("gbak", "arh"), c.forgotten ? QString() : program);
  }
}

// A failing gbak's last lines tell why, each cut as a value is quoted; what it wrote before them
// does not reach the message, however much it is.
TEST_F(Backup, AFailingGbakIsQuotedByItsLastLines) {
  UseFakeGbak(1,
              "i=0; while [ $i -lt 20000 ]; do echo \"step $i of a backup that goes on and on "
              "far beyond what a message shows\"; i=$((i+1)); done; echo 'gbak: ERROR: no "
              "rights'");
  user.Expect("Arhīva fails nav izveidots!!!");
  EXPECT_FALSE(RunBackup({.archive = archive}));
  ASSERT_FALSE(user.details.isEmpty());
  const QStringList lines = user.details.last().split(u'\n');
  ASSERT_GE(lines.size(), 5);
  EXPECT_EQ(lines.mid(lines.size() - 5),
            (QStringList{"step 19996 of a backup that goes on and …",
                         "step 19997 of a backup that goes on and …",
                         "step 19998 of a backup that goes on and …",
                         "step 19999 of a backup that goes on and …", "gbak: ERROR: no rights"}));
  EXPECT_FALSE(user.details.last().contains("step 0 "));
}

// The half of the test below that it runs as a program of its own and kills in the middle of the
// backup. A suite whose name ends in "Child" is left out of the list of tests to run.
class BackupChild : public Backup {};

TEST_F(BackupChild, RunsUntilKilled) {
  if (qEnvironmentVariableIsEmpty("MELDRUX_TEST_GBAK")) GTEST_SKIP() << "run by the test below";
  RegWriteString(qEnvironmentVariable("MELDRUX_TEST_GBAK"), "gbak", "arh");
  RunBackup({.archive = qEnvironmentVariable("MELDRUX_TEST_ARCHIVE")});
}

TEST_F(Backup, KilledHalfWayLeavesNoGbakRunningAndTheNextStartRemovesItsCopy) {
  const QString pid_file = folder.File("gbak.pid");
  const QString program = UseFakeGbak(0, "echo $$ > '" + pid_file + "'\nexec sleep 60");
  const PrivateFolder temp;
  QProcess backup;
  StartChildTest(
      backup, "BackupChild.RunsUntilKilled",
      {{"TMPDIR", temp.Path()}, {"MELDRUX_TEST_GBAK", program}, {"MELDRUX_TEST_ARCHIVE", archive}});
  for (int wait = 0; wait < 200 && ReadWholeFileOrEmpty(pid_file).isEmpty(); ++wait) {
    QThread::msleep(50);
  }
  const pid_t gbak = ReadWholeFileOrEmpty(pid_file).trimmed().toInt();
  ASSERT_GT(gbak, 0);
  backup.kill();
  ASSERT_TRUE(backup.waitForFinished());

  bool gbak_ended = false;
  for (int wait = 0; wait < 100 && !gbak_ended; ++wait) {
    gbak_ended = ::kill(gbak, 0) != 0;
    if (!gbak_ended) QThread::msleep(20);
  }
  EXPECT_TRUE(gbak_ended);
  const auto left = [&] { return QDir(temp.Path()).entryList({"meldrux-backup-*"}, QDir::Dirs); };
  EXPECT_EQ(left().size(), 1);
  // As a kill while the archive is being closed leaves it, beside another archive's that stays.
  const QString unfinished = archive + ".Xq7bZ2";
  WriteWholeFile(unfinished, "half an archive");
  WriteWholeFile(folder.File("other.zip.Xq7bZ2"), "another program's");

  RegWriteString(database_path, "Ozols", "Db");
  qputenv("TMPDIR", QFile::encodeName(temp.Path()));
  WhenShown("PasswordForm", [](QWidget& login) { Click(login, "AtliktBitBtn"); });
  EXPECT_FALSE(StartProgram());
  qunsetenv("TMPDIR");
  EXPECT_THAT(left(), testing::IsEmpty());
  EXPECT_FALSE(QFile::exists(unfinished));
  EXPECT_TRUE(QFile::exists(folder.File("other.zip.Xq7bZ2")));
}

}  // namespace
}  // namespace meldrux
