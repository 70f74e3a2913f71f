#include "platform/host/settings.h"
#include "reports/postings_fixture.h"
#include "reports/wagetax/ui/launchers.h"
#include "support/printouts.h"

namespace meldrux {
namespace {

using testing::Contains;
using testing::HasSubstr;

class WageTaxDialog : public PostingsTest {
 protected:
  static Window& Open() { return ShowAnew(CheckFirmasIenNodForm(nullptr)); }
};

TEST_F(WageTaxDialog, PrintsBothSheetsAndWritesTheFileOnceTheyAreClosed) {
  RegWriteInt(5, "ieien_npk", "Atsk");
  Window& dialog = Open();
  EXPECT_EQ(TextOf(dialog, "ebNpk"), "5");
  Type(dialog, "Ien_veidsEdit", "Alga");
  Check(dialog, "TxtCheckBox");
  Snapshot(dialog, "wage_tax_dialog");

  const QString path = folder.File("notice.txt");
  user.WillChoose(path);
  const std::vector<Printed> sheets = ReadPreviews([&] { Click(dialog, "VeidotBB"); });
  EXPECT_THAT(user.last_request.path.toStdString(), HasSubstr("IeIeN_Paz_40003124321_05"));
  ASSERT_EQ(sheets.size(), 2u);
  sheets[0].Snapshot("wage_tax_notice");
  sheets[1].Snapshot("wage_tax_notice_continued");

  EXPECT_THAT(sheets[0].LineWith("KOPĀ").toStdString(), HasSubstr("1740,00"));
  EXPECT_EQ(sheets[0].LineWith("Bērziņa"),
            "1 | A. Bērziņa | 010180-12345 | Alga | 03.03.2025 - 31.03.2025 | 1000,00 | 0,00");
  EXPECT_TRUE(sheets[0].Has("Taksācijas gads"));
  EXPECT_THAT(sheets[1].LineWith("KOPĀ").toStdString(),
              HasSubstr("182,70 | 1047,30 | 267,07 | 267,07"));
  EXPECT_EQ(sheets[1].LineWith("Ozols"), "2 | J. Ozols | 77,70 | 152,30 | 38,84 | 38,84");

  const QString file = QString::fromUtf8(ReadWholeFile(path));
  EXPECT_THAT(file.toStdString(), HasSubstr("[Sanemejs]\r\n1=S1\r\n2=S2\r\n\r\n[S1]\r\n"));
  EXPECT_THAT(file.toStdString(), HasSubstr("San_nosauk=Anna Bērziņa\r\n"));
  EXPECT_EQ(TextOf(dialog, "ebNpk"), "6");
  EXPECT_EQ(RegReadInt("ieien_npk", "Atsk"), 6);
  EXPECT_EQ(RegReadString("ieien", "Atsk"), path);
  EXPECT_EQ(RegReadString("ien_veids", "Atsk"), "Alga");
}

TEST_F(WageTaxDialog, ACancelledFileChoiceMakesNothingAndTheMonthsMoveFreely) {
  RegWriteInt(9, "fiennod_iekl_men", "Atskaites");
  MonthRatesKey(QDate(2025, 1, 1));
  Window& dialog = Open();
  EXPECT_EQ(TextOf(dialog, "m_pCBoxDecOffsetMonths"), "0");
  Choose(dialog, "LidzComboBox", "Janvāris, 2025");
  EXPECT_EQ(TextOf(dialog, "NoComboBox"), "Marts, 2025");

  Type(dialog, "ebNpk", "3");
  Check(dialog, "TxtCheckBox");
  user.WillChoose({});
  EXPECT_TRUE(ReadPreviews([&] { Click(dialog, "VeidotBB"); }).empty());
  EXPECT_EQ(TextOf(dialog, "ebNpk"), "3");

  // A start after the end has nothing to list, yet both sheets are printed.
  Check(dialog, "TxtCheckBox", false);
  const std::vector<Printed> sheets = ReadPreviews([&] { Click(dialog, "VeidotBB"); });
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_FALSE(sheets[0].Has("Bērziņa"));
  EXPECT_TRUE(sheets[0].Has("IENĀKUMA SAŅĒMĒJI"));
  // The total of gross income shows its zero, though a recipient's line leaves one blank.
  EXPECT_EQ(sheets[0].LineWith("KOPĀ"), "KOPĀ | 0,00");
  EXPECT_EQ(TextOf(dialog, "ebNpk"), "4");
}

// The sheets are printed, but the file, which cannot be written, is not made, and the running
// number that names it stays for the next try.
TEST_F(WageTaxDialog, AFolderThatIsNotThereGetsNoFileAndKeepsTheRunningNumber) {
  RegWriteInt(5, "ieien_npk", "Atsk");
  Window& dialog = Open();
  Check(dialog, "TxtCheckBox");
  user.WillChoose(folder.File("nav/notice.txt"));
  user.Expect("Neizdevās saglabāt failu");
  EXPECT_EQ(ReadPreviews([&] { Click(dialog, "VeidotBB"); }).size(), 2u);
  EXPECT_FALSE(QFileInfo::exists(folder.File("nav")));
  EXPECT_EQ(TextOf(dialog, "ebNpk"), "5");
  EXPECT_EQ(RegReadInt("ieien_npk", "Atsk"), 5);
}

}  // namespace
}  // namespace meldrux
