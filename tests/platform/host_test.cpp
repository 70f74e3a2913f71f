#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>

#include "platform/db/database.h"
#include "platform/host/settings.h"
#include "platform/widgets/window.h"
#include "support/full_disk.h"
#include "support/test.h"

namespace meldrux {
namespace {

using Host = Test;

TEST_F(Host, SettingsKeepTypeOrderAndAnyNameInAPrivateFile) {
  const QStringList names = {"Zoze 2023", "a/b\\c", "", "Ā, \"x\"=%"};
  for (const QString& name : names) RegWriteString("old", name, "Db");
  RegWriteString("12", names[0], "Db");
  RegWriteInt(-7, "count");

  // Read from a copy, so that nothing comes from memory.
  const PrivateFolder elsewhere;
  const QString written = SettingsFile();
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, elsewhere.Path());
  QDir().mkpath(QFileInfo(SettingsFile()).path());
  ASSERT_TRUE(QFile::copy(written, SettingsFile()));

  EXPECT_EQ(RegGetValueNames("Db"), names);
  EXPECT_EQ(RegReadString("zoze 2023", "db"), "12");
  EXPECT_EQ(RegReadInt(names[0], "Db"), -1);
  EXPECT_EQ(RegReadInt("count"), -7);
  EXPECT_EQ(RegReadString("count"), "");
  RegDeleteValue(names[1], "Db");
  EXPECT_FALSE(RegValueExists(names[1], "Db"));
  EXPECT_FALSE(QFile::permissions(written) & (QFile::ReadGroup | QFile::ReadOther));
}

TEST_F(Host, AWindowComesBackWhereTheUserLeftIt) {
  QWidget window;
  window.setObjectName("EditForm");
  window.setGeometry(100, 100, 300, 200);
  RestoreFormPlacement(&window, /*with_size=*/true);
  EXPECT_EQ(window.geometry(), QRect(100, 100, 300, 200)) << "nothing stored";

  window.setGeometry(40, 50, 600, 400);
  SaveFormPlacement(&window, /*with_size=*/true);
  window.setGeometry(100, 100, 300, 200);
  RestoreFormPlacement(&window, /*with_size=*/false);
  EXPECT_EQ(window.geometry(), QRect(40, 50, 300, 200));
  RestoreFormPlacement(&window, /*with_size=*/true);
  EXPECT_EQ(window.geometry(), QRect(40, 50, 600, 400));

  RegWriteInt(5000, "EditFormLeft");
  RestoreFormPlacement(&window, /*with_size=*/true);
  EXPECT_EQ(window.pos(), QPoint(40, 50)) << "off every screen";
}

TEST_F(Host, AFailureReachesTheErrorDialogAndAnAbortDoesNot) {
  user.Expect("Neizdevās saglabāt failu");
  EXPECT_FALSE(Guarded([&] { WriteWholeFile(folder.File("no/such/folder"), "x"); }));
  user.Expect("Negaidīta kļūda");
  EXPECT_FALSE(Guarded([] { (void)std::vector<int>().at(1); }));
  EXPECT_FALSE(Guarded([] { throw Abort(); }));
}

// A database under any name, as one chosen or remembered for an export may name it; made with a
// row, and closed unless `open`.
QString MadeDatabase(const QString& path, Database& open) {
  open.Create({.path = path, .forced_writes = false});
  open.ExecuteScript("CREATE TABLE T (N INTEGER); COMMIT; INSERT INTO T VALUES (7);");
  open.Commit();
  return path;
}

TEST_F(Host, AWholeFileReplacesAPlainFileKeepingItsPermissionsButNoDatabaseNorLink) {
  Database open;
  const QString database = MadeDatabase(folder.File("pay.fdb"), open);
  const QString copy = folder.File("copy.fdb");
  ASSERT_TRUE(QFile::copy(database, copy));
  const QString renamed = folder.File("postings.xml");
  ASSERT_TRUE(QFile::rename(copy, renamed));
  const QString link = folder.File("link.xml");
  ASSERT_TRUE(QFile::link(folder.File("elsewhere.xml"), link));
  // Another program's pipe, that whoever reads it would lose to the file.
  const QString pipe = folder.File("payments.xml");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const struct {
    QString path;
    QString message;
  } refused[] = {{database, "Fails %1 ir datu bāze, tajā nevar rakstīt."},
                 {renamed, "Fails %1 ir datu bāze, tajā nevar rakstīt."},
                 {link, "Fails %1 ir simboliska saite, tajā nevar rakstīt."},
                 {pipe, "Nevar aizstāt failu %1"}};
  const QStringList files = QDir(folder.Path()).entryList(QDir::Files | QDir::System);
  for (const auto& [path, message] : refused) {
    SCOPED_TRACE(path.toStdString());
    const QFileInfo info(path);
    const QByteArray before =
        info.isSymLink() || !info.isFile() ? QByteArray() : ReadWholeFile(path);
    EXPECT_EQ(ErrorOf([&] { WriteWholeFile(path, "<xml/>"); }), message.arg(path));
    if (!before.isEmpty()) {
      EXPECT_EQ(ReadWholeFile(path), before);
    }
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::System), files);
  }
  struct stat left {};
  ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &left), 0);
  EXPECT_TRUE(S_ISFIFO(left.st_mode));
  EXPECT_FALSE(QFileInfo::exists(folder.File("elsewhere.xml")));
  EXPECT_EQ(open.SelectValue("SELECT N FROM T").toInt(), 7);

  const QString plain = folder.File("bank.txt");
  WriteWholeFile(plain, "March");
  ASSERT_EQ(::chmod(QFile::encodeName(plain).constData(), 0640), 0);
  WriteWholeFile(plain, "April");
  EXPECT_EQ(ReadWholeFile(plain), "April");
  struct stat replaced {};
  ASSERT_EQ(::stat(QFile::encodeName(plain).constData(), &replaced), 0);
  EXPECT_EQ(replaced.st_mode & 07777, 0640u);
}

// The half of the test below that it runs as a program of its own: it puts a link to the database
// and a plain file at the path by turns, as fast as it can, until it is killed.
using HostSwapChild = Test;

TEST_F(HostSwapChild, SwapsALinkAndAPlainFile) {
  const QByteArray at = qgetenv("MELDRUX_TEST_SWAP_AT");
  if (at.isEmpty()) GTEST_SKIP() << "run by the test below";
  const QByteArray link = at + ".link", plain = at + ".plain";
  const QByteArray database = qgetenv("MELDRUX_TEST_SWAP_TO");
  std::printf("swapping\n");
  std::fflush(stdout);
  for (;;) {
    ::unlink(link.constData());
    ::symlink(database.constData(), link.constData());
    ::rename(link.constData(), at.constData());
    QFile file(QString::fromLocal8Bit(plain));
    if (file.open(QIODevice::WriteOnly)) file.write("a plain file");
    file.close();
    ::rename(plain.constData(), at.constData());
  }
}

// Another program swaps a link to the database and a plain file at the path of an export while it
// is written again and again. Each export is refused as a link, or takes the path's place; none
// reaches the database.
TEST_F(Host, AnExportAtAPathWhereALinkComesAndGoesNeverReachesTheDatabase) {
  Database closed;
  const QString database = MadeDatabase(folder.File("pay.fdb"), closed);
  closed.Disconnect();
  const QByteArray before = ReadWholeFile(database);
  const QString shared = folder.File("shared");
  QDir().mkdir(shared);
  const QString at = shared + "/postings.xml";

  QProcess swapper;
  StartChildTest(swapper, "HostSwapChild.SwapsALinkAndAPlainFile",
                 {{"MELDRUX_TEST_SWAP_AT", at}, {"MELDRUX_TEST_SWAP_TO", database}});
  while (!swapper.readAllStandardOutput().contains("swapping") && swapper.waitForReadyRead()) {
  }
  int written = 0, refused = 0;
  for (int attempt = 0; attempt < 100'000; ++attempt) {
    try {
      WriteWholeFile(at, "<postings/>");
      ++written;
    } catch (const Error& error) {
      EXPECT_EQ(error.Message(),
                QString("Fails %1 ir simboliska saite, tajā nevar rakstīt.").arg(at));
      ++refused;
    }
  }
  swapper.kill();
  swapper.waitForFinished();
  std::printf("written %d, refused as a link %d\n", written, refused);
  EXPECT_TRUE(ReadWholeFile(database) == before) << "the database was replaced";
  EXPECT_GT(written, 0);
  EXPECT_GT(refused, 0);
}

TEST_F(Host, AnIncomingFileIsReadOnlyAsFarAsItsLimitAndOnlyWhenPlain) {
  const QString fits = folder.File("fits.csv");
  const QString larger = folder.File("larger.csv");
  WriteWholeFile(fits, QByteArray(1 << 20, 'x'));
  WriteWholeFile(larger, QByteArray((1 << 20) + 1, 'x'));
  EXPECT_EQ(ReadIncomingFile(fits, 1).size(), 1 << 20);
  EXPECT_EQ(ErrorOf([&] { ReadIncomingFile(larger, 1); }),
            QString("Failu %1 nevar nolasīt: tas ir lielāks par 1 MB.").arg(larger));

  // A device that claims no size and never ends, a pipe that nobody writes, and a folder: each is
  // refused at once, before a byte is taken.
  const QString pipe = folder.File("tabele.csv");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  for (const QString& path : {QString("/dev/zero"), pipe, folder.Path()}) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(ErrorOf([&] { ReadIncomingFile(path, 1); }),
              QString("Failu %1 nevar nolasīt: tas nav parasts fails.").arg(path));
  }
}

// The half of the test below that it runs inside a filesystem of its own, that it fills.
using HostChild = Test;

TEST_F(HostChild, AFileLargerThanTheRoomLeft) {
  const QString disk = FullDisk();
  if (disk.isEmpty()) GTEST_SKIP() << "run by the test below";
  const QString path = disk + "/postings.xlsx";
  WriteWholeFile(path, "February's postings");
  // The disk takes what part of the file it has room for, and only then is full: a file larger
  // than what is written at once, and one that is written at once.
  const struct {
    qint64 room;
    qsizetype size;
  } cases[] = {{1 << 18, 1 << 20}, {1 << 12, 10'000}};
  for (const auto& [room, size] : cases) {
    SCOPED_TRACE(size);
    FillDisk(disk);
    const QString filler = disk + "/filler";
    ASSERT_TRUE(QFile::resize(filler, QFileInfo(filler).size() - room));
    EXPECT_EQ(ErrorOf([&] { WriteWholeFile(path, QByteArray(size, 'y')); }),
              QString("Neizdevās saglabāt failu %1: diskā nav vietas.").arg(path));
    EXPECT_EQ(ReadWholeFile(path), "February's postings");
    EXPECT_EQ(QDir(disk).entryList(QDir::Files), QStringList({"filler", "postings.xlsx"}));
  }
}

TEST_F(Host, AFileThatTheDiskHasNoRoomForIsToldSoAndLeavesTheOldOne) {
  if (!CanMountADisk()) GTEST_SKIP() << "only the administrator can make a filesystem to fill";
  RunOnAFullDisk(folder.Path(), 4, "HostChild.AFileLargerThanTheRoomLeft");
}

}  // namespace
}  // namespace meldrux
