#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "core/lookups.h"
#include "support/payroll_fixture.h"

// Two copies of the program on one database file, each opening it by itself, as two users of one
// machine do, or one user with two home folders: they must share one lock table, or each writes
// the pages the other has in hand.

namespace meldrux {
namespace {

constexpr int kEmployees = 200;

QString BenchProgram() {
  return QCoreApplication::applicationDirPath() + "/../bench/meldrux_bench";
}

// A copy of the benchmark program with a home of its own, and nothing of ours in its environment;
// as another user when `uid` is given.
class Program {
 public:
  Program(const QString& home, const QStringList& arguments, std::optional<uid_t> uid = {}) {
    QDir().mkpath(home);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"FIREBIRD", "FIREBIRD_LOCK"}) environment.remove(name);
    // The test's own screen lies in a folder that another user may not enter.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // Its temporary files too, for another user may not enter the folders of this test's own.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "XDG_RUNTIME_DIR", "TMPDIR"}) {
      environment.insert(name, home);
    }
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    if (uid) {
      EXPECT_EQ(::chown(QFile::encodeName(home).constData(), *uid, kSharedGroup), 0);
      process_.start("setpriv",
                     QStringList{"--reuid", QString::number(*uid), "--regid",
                                 QString::number(kSharedGroup), "--clear-groups", BenchProgram()} +
                         arguments);
    } else {
      process_.start(BenchProgram(), arguments);
    }
    EXPECT_TRUE(process_.waitForStarted());
  }

  bool IsRunning() { return !process_.waitForFinished(10); }

  // Its exit status and what it said.
  std::pair<int, QString> Finish() {
    if (process_.state() != QProcess::NotRunning) {
      EXPECT_TRUE(process_.waitForFinished(120'000));
    }
    return {process_.exitCode(), QString::fromUtf8(process_.readAll())};
  }

  static constexpr gid_t kSharedGroup = 4242;

 private:
  QProcess process_;
};

// What the engine's own check finds wrong in the file; empty when nothing.
QString CheckedPages(const QString& database) {
  QProcess gfix;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("FIREBIRD_LOCK", LockFolderFor(database));
  gfix.setProcessEnvironment(environment);
  gfix.setProcessChannelMode(QProcess::MergedChannels);
  gfix.start("gfix", {"-v", "-full", "-user", "SYSDBA", database});
  EXPECT_TRUE(gfix.waitForFinished(120'000));
  const QString said = QString::fromUtf8(gfix.readAll()).trimmed();
  return gfix.exitCode() == 0 ? said : said + QString(" (exit %1)").arg(gfix.exitCode());
}

// Each employee's pay lines of the open month, in a form that compares.
QStringList LinesOf(const QString& database) {
  Database file;
  file.Connect(PayrollAddress(database));
  QStringList lines;
  for (const Row& row : file.Select(R"(
      SELECT l.ISKADRI, l.ISSIFRS, l.SUMMA FROM A_PPM l JOIN N_PRM p ON l.DATUMS = p.MEN_S
      ORDER BY l.ISKADRI, l.ISSIFRS, l.SUMMA)")) {
    lines << QString("%1|%2|%3").arg(row.Text("ISKADRI"), row.Text("ISSIFRS"), row.Text("SUMMA"));
  }
  return lines;
}

class TwoPrograms : public Test {
 protected:
  // Where the programs have their homes.
  QString Home(const QString& name) const { return QDir(homes_).filePath(name); }

  // March 2024 open, after a closed February, in a folder that `group` may write.
  void MakeCompany(const QString& at, std::optional<uid_t> owner = {}) {
    Program maker(Home("maker"),
                  {"create", at, "--month", "2024-03", "--employees", QString::number(kEmployees),
                   "--closed", "1"},
                  owner);
    const auto [status, said] = maker.Finish();
    ASSERT_EQ(status, 0) << said.toStdString();
  }

  // Both calculate at once. Neither calculates blind: the second waits for the first's rows or
  // is refused them, and the file ends as one calculation leaves it.
  void CalculateTogether(const QString& database, std::optional<uid_t> first,
                         std::optional<uid_t> second) {
    // Beside it: this program takes the locks of one folder only.
    const QString by_itself = QFileInfo(database).dir().filePath("alone.fdb");
    QFile::copy(database, by_itself);
    Program alone(Home("alone"), {"calculate", by_itself}, first);
    ASSERT_EQ(alone.Finish().first, 0);

    Program one(Home("one"), {"calculate", database}, first);
    Program other(Home("other"), {"calculate", database}, second);
    const auto [one_status, one_said] = one.Finish();
    const auto [other_status, other_said] = other.Finish();
    for (const QString& said : {one_said, other_said}) {
      EXPECT_FALSE(said.contains("Permission denied")) << said.toStdString();
    }
    EXPECT_TRUE(one_status == 0 || other_status == 0)
        << one_said.toStdString() << other_said.toStdString();
    EXPECT_EQ(CheckedPages(database), "");
    EXPECT_EQ(LinesOf(database), LinesOf(by_itself));
  }

  QString homes_ = folder.Path();
};

TEST_F(TwoPrograms, WithHomesOfTheirOwnSeeEachOtherAndLeaveTheFileWhole) {
  const QString database = folder.File("company.fdb");
  MakeCompany(database);
  {
    // This test is a third program, with yet another home.
    Program working(folder.File("working"), {"calculate", database});
    Db().Connect(PayrollAddress(database));
    int most = CountDbConnections();
    while (working.IsRunning()) most = std::max(most, CountDbConnections());
    Db().Disconnect();
    EXPECT_EQ(working.Finish().first, 0);
    EXPECT_GE(most, 2);
  }
  CalculateTogether(database, {}, {});
}

// A hard link gives the file a second name in another folder, and with it a lock table of its own:
// neither program may open it then.
TEST_F(TwoPrograms, OnAFileWithTwoNamesAreBothRefused) {
  const QString database = folder.File("company.fdb");
  MakeCompany(database);
  const QString before = LinesOf(database).join('\n');
  QDir().mkpath(folder.File("elsewhere"));
  const QString other_name = folder.File("elsewhere/company.fdb");
  ASSERT_EQ(
      ::link(QFile::encodeName(database).constData(), QFile::encodeName(other_name).constData()),
      0);

  Program one(folder.File("one"), {"calculate", database});
  Program other(folder.File("other"), {"calculate", other_name});
  for (auto [status, said] : {one.Finish(), other.Finish()}) {
    EXPECT_NE(status, 0);
    EXPECT_TRUE(said.contains("ir vairāki nosaukumi (cietās saites); atstājiet tam vienu."))
        << said.toStdString();
  }
  ASSERT_EQ(::unlink(QFile::encodeName(other_name).constData()), 0);
  EXPECT_EQ(CheckedPages(database), "");
  EXPECT_EQ(LinesOf(database).join('\n'), before);
}

// The half of the test below that it runs as a program of its own: it opens the file, making it
// when it is not there, commits its rows one at a time, says how many the file then holds, and
// keeps it open until its input ends.
using TwoProgramsChild = Test;

void Say(const QString& text) {
  std::printf("%s\n", qPrintable(text));
  std::fflush(stdout);
}

TEST_F(TwoProgramsChild, CommitsRows) {
  const QString database = qEnvironmentVariable("MELDRUX_TEST_DATABASE");
  if (database.isEmpty()) GTEST_SKIP() << "run by the test below";
  const int first = qEnvironmentVariableIntValue("MELDRUX_TEST_FIRST_ROW");
  const int rows = qEnvironmentVariableIntValue("MELDRUX_TEST_ROWS");
  Database file;
  try {
    if (QFileInfo::exists(database)) {
      file.Connect({.path = database});
    } else {
      file.Create({.path = database, .forced_writes = false});
      file.ExecuteScript("CREATE TABLE COMMITTED (N INTEGER NOT NULL PRIMARY KEY)");
    }
    for (int row = first; row < first + rows; ++row) {
      file.Execute("INSERT INTO COMMITTED (N) VALUES (:n)", {{"n", row}});
      file.Commit();
      if (row == first) Say("committing");
    }
    Say(QString("committed %1, the file holds %2")
            .arg(rows)
            .arg(file.SelectValue("SELECT COUNT(*) FROM COMMITTED").toInt()));
    while (std::getchar() != EOF) {
    }
  } catch (const Error& error) {
    Say(error.Message());
    ADD_FAILURE();
  }
}

class Committer {
 public:
  Committer(const QString& database, int first_row, int rows) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("FIREBIRD_LOCK");
    environment.insert("MELDRUX_TEST_DATABASE", database);
    environment.insert("MELDRUX_TEST_FIRST_ROW", QString::number(first_row));
    environment.insert("MELDRUX_TEST_ROWS", QString::number(rows));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QCoreApplication::applicationFilePath(),
                   {"--gtest_filter=TwoProgramsChild.CommitsRows"});
    EXPECT_TRUE(process_.waitForStarted());
  }

  void WaitFor(const QString& text) {
    while (!said_.contains(text) && process_.waitForReadyRead(60'000)) {
      said_ += QString::fromUtf8(process_.readAll());
    }
  }

  QString Finish() {
    process_.closeWriteChannel();
    EXPECT_TRUE(process_.state() == QProcess::NotRunning || process_.waitForFinished(120'000));
    return said_ + QString::fromUtf8(process_.readAll());
  }

 private:
  QProcess process_;
  QString said_;
};

// A file moved to another folder while a program has it open keeps that program's locks behind in
// the old folder: a second program opening it at its new place is refused before it connects, and
// the first commits every row. One reaching the file by a link from another folder meanwhile shares
// the first's locks, as before.
TEST_F(TwoPrograms, AFileMovedWhileOpenIsRefusedAtItsNewPlace) {
  for (const char* name : {"first", "second", "linked"}) QDir().mkdir(folder.File(name));
  const QString database = folder.File("first/pay.fdb");
  const QString moved = folder.File("second/pay.fdb");
  const QString link = folder.File("linked/pay.fdb");
  Committer one(database, 1, 12'000);
  one.WaitFor("committing");
  ASSERT_TRUE(QFile::link(database, link));
  EXPECT_THAT(Committer(link, 100'001, 100).Finish().toStdString(),
              testing::HasSubstr("committed 100, "));

  ASSERT_TRUE(QFile::rename(database, moved));
  EXPECT_THAT(Committer(moved, 200'001, 6'000).Finish().toStdString(),
              testing::HasSubstr(QString("Datu bāzi %1 jau ir atvērusi cita programma no citas "
                                         "mapes; aizveriet to un mēģiniet vēlreiz.")
                                     .arg(moved)
                                     .toStdString()));
  EXPECT_THAT(one.Finish().toStdString(),
              testing::HasSubstr("committed 12000, the file holds 12100"));
  EXPECT_THAT(Committer(moved, 0, 0).Finish().toStdString(),
              testing::HasSubstr("the file holds 12100"));
  EXPECT_EQ(CheckedPages(moved), "");
}

TEST_F(TwoPrograms, OfTwoUsersWhoMayBothWriteTheFileShareItsLocks) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the administrator can run programs as two users";
  // Not in the temporary folder of this test's user, which the other users may not reach.
  QTemporaryDir reachable(QDir(QDir::rootPath()).filePath("tmp/meldrux-users-XXXXXX"));
  ASSERT_TRUE(reachable.isValid());
  ASSERT_EQ(::chmod(QFile::encodeName(reachable.path()).constData(), 0755), 0);
  homes_ = reachable.path();
  const QString shared = reachable.filePath("shared");
  QDir().mkdir(shared);
  const QByteArray path = QFile::encodeName(shared);
  ASSERT_EQ(::chown(path.constData(), 0, Program::kSharedGroup), 0);
  ASSERT_EQ(::chmod(path.constData(), 02770), 0);
  const QString database = shared + "/company.fdb";
  MakeCompany(database, 4243);
  CalculateTogether(database, 4243, 4244);
  EXPECT_EQ(QFileInfo(shared + "/.meldrux-locks").groupId(), Program::kSharedGroup);
}

}  // namespace
}  // namespace meldrux
