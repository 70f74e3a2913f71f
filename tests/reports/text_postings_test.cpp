#include "reports/postings/text_postings.h"

#include <unistd.h>

#include <QProcess>
#include "platform/formats/latvian.h"
#include "platform/formats/windows1257.h"
#include "platform/host/clock.h"
#include "platform/host/files.h"
#include "platform/host/settings.h"
#include "reports/postings/ui/launchers.h"
#include "reports/postings_fixture.h"
#include "support/full_disk.h"
#include "support/readers.h"

namespace meldrux {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class TextPostings : public PostingsTest {
 protected:
  TextPostings() {
    ChangeRow("N_KADRI", anna, {{"CC", "CC1"}, {"PROJ", "PR1"}, {"BRAND", "BR1"}});
    ChangeRow("N_STRV", unit, {{"COST_CENTRE", "K100"}});
  }

  static Window& OpenExport(const QString& target) {
    Window& dialog = ShowAnew(CheckExportForm(nullptr));
    Choose(dialog, "rgTarget", target);
    return dialog;
  }

  QStringList FileLines(const QString& name) const {
    const QByteArray bytes = ReadWholeFile(folder.File(name));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    QStringList lines = FromWindows1257(bytes).split("\r\n");
    lines.removeLast();
    return lines;
  }

  void SetHansaAccounts() {
    Params keys;
    for (const char* key : {"ALG_DEB", "ALG_KRED", "IN_DEB", "IN_KRED", "SN_DEB", "SN_KRED",
                            "UZN_SN_DEB", "UZN_SN_KRED"}) {
      keys.push_back({key, Account(QString("K-") + key)});
    }
    ChangeRow("N_PRM", Db().SelectValue("SELECT ISN FROM N_PRM").toInt(), keys);
  }
};

TEST(ScalaNumbers, CountOnInTheirWidth) {
  const std::pair<QString, QString> cases[] = {
      {"A00009", "A00010"}, {"000999", "001000"}, {"999999", "1000000"}, {"B99999", "B100000"}};
  for (const auto& [previous, next] : cases) EXPECT_EQ(FormatScalaNumber(previous), next);
  EXPECT_THROW(FormatScalaNumber("AB0001"), Error);
}

TEST_F(TextPostings, ScalaFileGivesEachEmployeeHisBlockAndNumber) {
  ChangeRow("N_KADRI", janis, {{"UZVARDS", "Ozo\tls"}});
  Window& dialog = OpenExport("Scala 5.x");
  Check(dialog, "chkSadalitPaDarbiniekiem");
  user.Expect("Nav ievadīts pirmais grāmatojuma numurs!");
  Click(dialog, "bExport");
  Type(dialog, "ebDocNum", "A0009");
  user.Expect("Nekorekts pirmais grāmatojuma numurs!");
  Click(dialog, "bExport");

  Type(dialog, "ebDocNum", "A00009");
  Snapshot(dialog, "postings_export_scala");
  user.WillChoose(folder.File("any name"));
  user.Expect("Dati veiksmīgi eksportēti!");
  Click(dialog, "bExport");
  // The file that the remembered folder gives for March.
  EXPECT_EQ(TextOf(dialog, "OutputPath"), folder.File("3.txt"));
  const QStringList lines = FileLines("3.txt");
  ASSERT_EQ(lines.size(), 10 + 8);
  const QString day = Today().toString("ddMMyy");
  // The first pay line, then the contribution and the risk duty, then the other lines.
  EXPECT_EQ(lines[0], "1    " + day +
                          " 7210       CC1        PR1        BR1        1000.00              "
                          "A.Bērziņa D/A P3" +
                          QString(34, u' ') + " A00009");
  EXPECT_THAT(lines[1].toStdString(), HasSubstr(" 5610       CC1 "));
  EXPECT_THAT(lines[1].toStdString(), HasSubstr(" -1000.00 "));
  EXPECT_THAT(lines[2].toStdString(),
              HasSubstr(" 7310       CC1        PR1        BR1        235.90 "));
  EXPECT_THAT(lines[4].toStdString(), HasSubstr(" 7320 "));
  EXPECT_THAT(lines[4].toStdString(), HasSubstr(" 0.36 "));
  EXPECT_TRUE(lines[9].startsWith("10   "));
  EXPECT_TRUE(lines[10].startsWith("1    "));
  EXPECT_TRUE(lines[10].endsWith(" A00010"));
  // His surname's tab is a blank; no "US" pay line goes out besides the contribution.
  EXPECT_THAT(lines[10].toStdString(), HasSubstr("J.Ozo ls D/A P3"));
  EXPECT_EQ(lines.filter(" 7310 ").size(), 2);
  EXPECT_EQ(lines.filter("\t").size(), 0);
}

TEST_F(TextPostings, ScalaContributionWithoutRuleIsBlankAndAMissingFolderFails) {
  Db().Execute("DELETE FROM N_KONTESANA WHERE ISSIFRS = :us", {{"us", PayCodeKey("US")}});
  RegWriteString(folder.File("missing/"), "scala_dir", "Exp");
  Window& dialog = OpenExport("Scala 5.x");
  user.Expect("Neizdevās saglabāt failu");
  user.Expect("Eksporta kļūda!");
  Click(dialog, "bExport");

  RegWriteString(folder.File("") + "/", "scala_dir", "Exp");
  user.Expect("Dati veiksmīgi eksportēti!");
  Click(dialog, "bExport");
  const QStringList lines = FileLines("3.txt");
  EXPECT_TRUE(lines[2].startsWith("3    " + Today().toString("ddMMyy") + "            CC1 "));
  EXPECT_THAT(lines[2].toStdString(), HasSubstr(" 0.00 "));
  EXPECT_THAT(lines[3].toStdString(), HasSubstr(" 0.00 "));
  EXPECT_TRUE(lines[0].endsWith("D/A P3" + QString(34, u' ') + ' '));
}

TEST_F(TextPostings, SapFileSumsEachUnitsPostingsInCents) {
  const int leaver = Hire({.name = "Ilze",
                           .personal_code = "030370-10000",
                           .more = {{"HAS_RISK", 1}, {"APR_STATUS", -1}}});
  ASSERT_GT(leaver, 0);
  Window& dialog = OpenExport("SAP");
  user.WillChoose(folder.File("x"));
  user.Expect("Dati veiksmīgi eksportēti!");
  Click(dialog, "bExport");
  EXPECT_EQ(RegReadString("sap_dir", "Exp"), folder.File("") + "/");
  const QString name = "PAYR_1230_" + Today().toString("yyyyMMdd") + "_0001";
  const QStringList lines = FileLines(name);
  const QString date = Today().toString("ddMMyyyy");
  ASSERT_EQ(lines.size(), 11);
  EXPECT_EQ(lines[0], QString("1\t%1\tZ5\t1230\t%1\t%2\tLVL\t%2").arg(date, name));
  EXPECT_THAT(
      lines.mid(1),
      ElementsAre("2\t40\t7210\t174000\t\t\tK100\t\t\t\t", "2\t50\t5610\t\t174000\t\tK100\t\t\t\t",
                  "2\t40\t5610\t18270\t\t\t\t\t\t\t", "2\t50\t5720\t\t18270\t\t\t\t\t\t",
                  "2\t40\t5610\t26707\t\t\t\t\t\t\t", "2\t50\t5730\t\t26707\t\t\t\t\t\t",
                  "2\t40\t7310\t41047\t\t\tK100\t\t\t\t", "2\t50\t5720\t\t41047\t\tK100\t\t\t\t",
                  "2\t40\t7320\t36\t\t\tK100\t\t\t\t", "2\t50\t5740\t\t36\t\tK100\t\t\t\t"));
}

TEST_F(TextPostings, HansaTextHoldsTheFourTotals) {
  SetHansaAccounts();
  Window& dialog = OpenExport("Hansa Office/2");
  user.WillChoose(folder.File("hansa.txt"));
  user.WillType(std::nullopt);
  user.Expect("Dati veiksmīgi noeksportēti.");
  Click(dialog, "bExport");
  EXPECT_EQ(user.last_question.proposal, "Datums: " + FormatDate(Today()));
  const QByteArray bytes = ReadWholeFile(folder.File("hansa.txt.dbf"));
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
  ASSERT_EQ(lines.takeLast(), "");
  ASSERT_EQ(lines.size(), 28);
  const QString day = Today().toString("dd/MM/yyyy");
  EXPECT_EQ(lines[4], user.last_question.proposal + "\t");
  EXPECT_EQ(lines[7], QString("S\t%1\tAprēķināts\t%1\t\t\t50\t").arg(day));
  EXPECT_EQ(lines[8],
            "K-ALG_KRED\t\tKonts K-ALG_KRED\t\t0\t\t\t\t1740\t\t\t\t\t0\t0\t\t\t0\t\t\t\t0"
            "\t\t\t\t\t0.00\t\t");
  EXPECT_EQ(lines[9].split('\t').at(7), "1740");
  EXPECT_EQ(lines[12].split('\t').at(8), "267,07");
  EXPECT_EQ(lines[16].split(QChar(9)).at(8), "182,7");
  EXPECT_EQ(lines[20].split('\t').at(8), "410,47");
  EXPECT_EQ(lines[17].split('\t').at(0), "K-SN_DEB");

  // A comment stays as typed, a tab too; a line break pasted into it would move every later line.
  user.WillType("Marts\tA\r\nB\nC");
  user.Expect("Dati veiksmīgi noeksportēti.");
  Click(dialog, "bExport");
  lines = QString::fromUtf8(ReadWholeFile(folder.File("hansa.txt.dbf")).mid(3)).split("\r\n");
  ASSERT_EQ(lines.size(), 28 + 1);
  EXPECT_EQ(lines[4], "Marts\tA  B C\t");
  EXPECT_EQ(lines[7], QString("S\t%1\tAprēķināts\t%1\t\t\t50\t").arg(day));
}

TEST_F(TextPostings, HansaTextNeedsAllEightAccounts) {
  SetHansaAccounts();
  ChangeRow("N_PRM", Db().SelectValue("SELECT ISN FROM N_PRM").toInt(), {{"SN_KRED", QVariant()}});
  Window& dialog = OpenExport("Hansa Office/2");
  user.WillChoose(folder.File("hansa.dbf"));
  user.WillType("K");
  user.Expect("Nav definēti visi konti. \nSk. sistēmas iestādīšana.");
  Click(dialog, "bExport");
  EXPECT_FALSE(QFile::exists(folder.File("hansa.dbf")));
}

// A folder that is not there: each target says why, names no success and leaves nothing.
TEST_F(TextPostings, NoTargetLeavesAFileOrClaimsSuccessInAFolderThatIsNotThere) {
  SetHansaAccounts();
  const struct {
    const char* target;
    std::vector<const char*> messages;
  } cases[] = {
      {"Navision", {"Neizdevās saglabāt failu"}},
      {"SAP", {"Kļūda, veidojot failu!", "Eksporta kļūda!"}},
      {"Hansa Office/2", {"Neizdevās saglabāt failu"}},
  };
  for (const auto& [target, messages] : cases) {
    SCOPED_TRACE(target);
    Window& dialog = OpenExport(target);
    user.WillChoose(folder.File("nav/gramatojumi"));
    if (target == QString("Hansa Office/2")) user.WillType(std::nullopt);  // Its comment.
    for (const char* message : messages) user.Expect(message);
    const qsizetype seen = user.seen.size();
    Click(dialog, "bExport");
    ASSERT_EQ(user.seen.size(), seen + qsizetype(messages.size()));
    for (const QString& shown : user.seen.mid(seen)) {
      EXPECT_FALSE(shown.contains("veiksmīgi")) << shown.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(folder.File("nav")));
    dialog.close();
  }
}

// A remembered path that has since become a link, here to a copy of the database, shared as
// "postings_link.xml" might be: no target writes through it, and a plain file there is replaced.
TEST_F(TextPostings, NoTargetWritesThroughALinkAtItsPathButAPlainFileIsReplaced) {
  SetHansaAccounts();
  const QString database = folder.File("payroll_copy.fdb");
  WriteWholeFile(database, "the database");
  const struct {
    const char* target;
    const char* value;
    QString stored;
    QString file;
  } cases[] = {
      {"Pordelt Fintrel-A", "fintrel_file", folder.File("postings_link.xlsx"),
       folder.File("postings_link.xlsx")},
      {"Navision", "nav_file", folder.File("postings_link.xml"), folder.File("postings_link.xml")},
      {"Hansa Office/2", "hansa_file", folder.File("hansa_link.dbf"),
       folder.File("hansa_link.dbf")},
      {"Scala 5.x", "scala_dir", folder.File("") + "/", folder.File("3.txt")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    ASSERT_TRUE(QFile::link(database, c.file));
    RegWriteString(c.stored, c.value, "Exp");
    Window& dialog = OpenExport(c.target);
    const bool hansa = c.target == QString("Hansa Office/2");
    if (hansa) user.WillType(std::nullopt);
    user.Expect(QString("Fails %1 ir simboliska saite, tajā nevar rakstīt.").arg(c.file));
    if (c.target == QString("Scala 5.x")) user.Expect("Eksporta kļūda!");
    const qsizetype seen = user.seen.size();
    Click(dialog, "bExport");
    for (const QString& shown : user.seen.mid(seen)) {
      EXPECT_FALSE(shown.contains("veiksmīgi")) << shown.toStdString();
    }
    EXPECT_EQ(ReadWholeFile(database), "the database");
    EXPECT_TRUE(QFileInfo(c.file).isSymLink());

    ASSERT_TRUE(QFile::remove(c.file));
    WriteWholeFile(c.file, "last month's");
    if (hansa) user.WillType(std::nullopt);
    user.Expect("veiksmīgi");
    Click(dialog, "bExport");
    EXPECT_FALSE(QFileInfo(c.file).isSymLink());
    EXPECT_GT(ReadWholeFile(c.file).size(), 100);
    dialog.close();
  }
}

// The postings file remembered at the open database's own path, as a slip in the file chooser
// leaves it: refused, and the database goes on whole.
TEST_F(TextPostings, AreNotWrittenOverTheOpenDatabase) {
  const QString database = Db().Address().path;
  const QStringList employees = ColumnTexts("SELECT UZVARDS FROM N_KADRI");
  ASSERT_FALSE(employees.isEmpty());
  RegWriteString(database, "nav_file", "Exp");
  Window& dialog = OpenExport("Navision");
  user.Expect(QString("Fails %1 ir datu bāze, tajā nevar rakstīt.").arg(database));
  const qsizetype seen = user.seen.size();
  Click(dialog, "bExport");
  for (const QString& shown : user.seen.mid(seen)) {
    EXPECT_FALSE(shown.contains("veiksmīgi")) << shown.toStdString();
  }
  dialog.close();
  // Read anew from the file.
  Db().Disconnect();
  EXPECT_EQ(ColumnTexts("SELECT UZVARDS FROM N_KADRI"), employees);
}

// The half of the test below that it runs inside a filesystem of its own, that it fills.
class TextPostingsChild : public TextPostings {};

TEST_F(TextPostingsChild, ExportsOntoAFullDisk) {
  const QString disk = FullDisk();
  if (disk.isEmpty()) GTEST_SKIP() << "run by the test below";
  const QString path = disk + "/postings.xml";
  WriteWholeFile(path, "February's postings");
  FillDisk(disk);
  RegWriteString(path, "nav_file", "Exp");
  Window& dialog = OpenExport("Navision");
  user.Expect(QString("Neizdevās saglabāt failu %1: diskā nav vietas.").arg(path));
  Click(dialog, "bExport");
  EXPECT_EQ(ReadWholeFile(path), "February's postings");
  EXPECT_THAT(QDir(QFileInfo(path).path()).entryList(QDir::Files),
              ElementsAre("filler", "postings.xml"));
}

TEST_F(TextPostings, OnAFullDiskTheExportSaysSoAndKeepsTheOldFile) {
  if (!CanMountADisk()) GTEST_SKIP() << "only the administrator can make a filesystem to fill";
  RunOnAFullDisk(folder.Path(), 4, "TextPostingsChild.ExportsOntoAFullDisk");
}

}  // namespace
}  // namespace meldrux
