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

// The half of the test below that it runs inside a filesystem of its own, that it fills.
using HostChild = Test;

TEST_F(Host, AFileLargerThanItsReaderTakesIsRefusedNamingItsSize) {
  const QString fits = folder.File("fits.csv");
  const QString larger = folder.File("larger.csv");
  WriteWholeFile(fits, QByteArray(1 << 20, 'x'));
  WriteWholeFile(larger, QByteArray((1 << 20) + 1, 'x'));
  EXPECT_EQ(ReadWholeFile(fits, 1).size(), 1 << 20);
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile(larger, 1); }),
            QString("Failu %1 nevar nolasīt: tas ir lielāks par 1 MB.").arg(larger));
  EXPECT_EQ(ReadWholeFile(larger).size(), (1 << 20) + 1);  // with no limit given
}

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
