#include "app/backup.h"

#include "app/main_form_fixture.h"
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
    OutputOf("gbak", {"-c", "-user", "SYSDBA", scratch.File("meldrux.gbk"), folder.File("back.fdb")});
    Database restored;
    restored.Connect(PayrollAddress(folder.File("back.fdb")));
    const Seam<Database> in_force(restored);
    return ColumnTexts("SELECT UZVARDS FROM N_KADRI");
  }

  // Stands in for gbak: notes its arguments and password, and ends as it is told.
  void UseFakeGbak(int exit_status) {
    const QString program = folder.File("fake gbak");
    WriteWholeFile(
        program,
        QString("#!/bin/sh\necho \"$*|$ISC_PASSWORD\" >> '%1'\necho data > \"$4\"\nexit %2\n")
            .arg(calls)
            .arg(exit_status)
            .toUtf8());
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    RegWriteString(program, "gbak", "arh");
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

}  // namespace
}  // namespace meldrux
