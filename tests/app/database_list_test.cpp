#include "app/database_list.h"

#include "app/command_line.h"
#include "platform/host/settings.h"
#include "support/test.h"

namespace meldrux {
namespace {

using testing::ElementsAre;
using DatabaseList = Test;

TEST_F(DatabaseList, TheOldLayoutIsConvertedOnce) {
  RegWriteInt(2, "count", "Db");
  RegWriteString(R"(Zoze 2023 (srv:C:\DB (old)\A.GDB))", "0", "Db");
  RegWriteString("Tests (srv:T.GDB)", "Tests", "Db");
  RegWriteInt(0, "current", "Db");

  MigrateDbRegistryList();
  EXPECT_THAT(ListedDatabases(), ElementsAre("Zoze 2023", "Tests"));
  EXPECT_EQ(ListedDatabasePath("Zoze 2023"), R"(srv:C:\DB (old)\A.GDB)");

  RegWriteString("srv:count.fdb", "count", "Db");
  MigrateDbRegistryList();
  EXPECT_THAT(ListedDatabases(), ElementsAre("Zoze 2023", "Tests", "count"));
  EXPECT_EQ(ListedDatabasePath("Tests"), "srv:T.GDB");
}

TEST_F(DatabaseList, AddingMakesAMissingDatabaseAndOverwritesNothing) {
  const QString path = folder.File("ozols.fdb");
  AddDatabase("Ozols", path);
  ASSERT_TRUE(data_module.SetDatabaseNameXE(ListedDatabasePath("Ozols")));
  EXPECT_EQ(OpenMonth(), QDate(2024, 3, 1));
  Db().Execute("UPDATE N_ISI SET NOS = 'Ozols'");
  Db().Commit();

  EXPECT_EQ(RunCommandLine({"--add-database", "Tas pats", QDir().relativeFilePath(path)}), 0);
  EXPECT_EQ(ListedDatabasePath("Tas pats"), path);
  EXPECT_THAT(ColumnTexts("SELECT NOS FROM N_ISI"), ElementsAre("Ozols"));

  const QString letter = folder.File("letter.txt");
  WriteWholeFile(letter, "Labdien!");
  user.Expect("nevar atvērt kā algu datu bāzi");
  EXPECT_EQ(RunCommandLine({"--add-database", "Vēstule", letter}), 1);
  EXPECT_EQ(ReadWholeFile(letter), "Labdien!");
  EXPECT_THROW(AddDatabase("Ozols", folder.File("other.fdb")), Error);
  EXPECT_THROW(AddDatabase("Nekur", folder.File("no/such/folder.fdb")), Error);

  EnsureDatabaseListed();
  EXPECT_THAT(ListedDatabases(), ElementsAre("Ozols", "Tas pats"));
  EXPECT_EQ(ListedDatabasePath("Ozols"), path);
}

}  // namespace
}  // namespace meldrux
