#include "platform/host/settings.h"
#include "platform/widgets/window.h"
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

}  // namespace
}  // namespace meldrux
