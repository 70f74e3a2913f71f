#include <QImage>

#include "registers/ui/launchers.h"
#include "support/payroll_fixture.h"

namespace meldrux {
namespace {

class CompanyData : public PayrollTest {
 protected:
  CompanyData() { SetCompany(); }

  static Row Stored() { return Db().SelectOne("SELECT * FROM N_ISI"); }

  Window& window = *CheckParametriForm(nullptr);
};

TEST_F(CompanyData, AFailedSaveKeepsTheInputAndAGoodOneReachesTheReports) {
  Db().ExecuteScript("ALTER TABLE N_ISI ADD CHECK (COALESCE(SN_DAT, 0) < 32);");
  window.Show();
  Type(window, "NOS", "SIA Liepa");
  Type(window, "SN_DAT", "40");
  Check(window, "MEN_PED");
  EXPECT_FALSE(Find(window, "ALGAS_DAT").isEnabled());
  user.Expect("");
  Click(window, "btSave");
  ASSERT_TRUE(window.isVisible());
  Snapshot(window);

  Type(window, "SN_DAT", "23");
  Type(window, "TER_KODS", "0100000");
  Click(window, "btSave");
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(DataUnitXE().N_ISI.Text("NOS"), "SIA Liepa");
  EXPECT_EQ(Stored().Text("TER_KODS"), "0100000");
  EXPECT_EQ(Stored().Text("MEN_PED"), "T");
  EXPECT_THAT(ColumnTexts("SELECT DARBIBA FROM O_LOG"), testing::ElementsAre("Labo"));
}

TEST_F(CompanyData, TheLogoIsLoadedKeptOnCancelAndCleared) {
  QImage picture(173, 70, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  const QString path = folder.File("logo.bmp");
  ASSERT_TRUE(picture.save(path));

  window.Show();
  user.WillChoose(path);
  Click(window, "LoadLogo");
  user.WillChoose(folder.File("missing.bmp"));
  user.Expect("Nepareizs izvēlēta faila formāts!");
  Click(window, "LoadLogo");
  EXPECT_FALSE(Find(window, "LogoPlaceholder").isVisible());
  Click(window, "btSave");

  for (const char* button : {"btClose", "btSave"}) {
    EXPECT_EQ(Stored().Bytes("LOGO"), ReadWholeFile(path));
    window.Show();
    Click(window, "m_pSBtnClearLogo");
    Click(window, button);
  }
  EXPECT_TRUE(Stored().IsNull("LOGO"));
}

TEST_F(CompanyData, AViewerSavesNothingAndDeletesNoAccount) {
  AddCompanyAccount();
  LogInWith({{Right::Company, "R"}});
  window.Show();
  Type(window, "NOS", "SIA Liepa");
  Press(window, Qt::Key_Return);
  EXPECT_NE(Stored().Text("NOS"), "SIA Liepa");
  EXPECT_FALSE(Find(window, "LoadLogo").isEnabled());

  WhenShown("ISIBankas", [](QWidget& accounts) { Press(accounts, Qt::Key_F8); });
  Click(window, "btBankasKonti");
  EXPECT_EQ(CountRows("N_ISI_BANKAS"), 1);
}

TEST_F(CompanyData, AnEditorDeletesAnAccountUnlessSalariesArePaidFromIt) {
  Hire({.more = {{"ISISIBANK", AddCompanyAccount("LV22")}}});
  AddCompanyAccount("LV11");
  LogInWith({{Right::Company, "RW"}});
  ClassifierWindow& accounts = *CheckISIBankas(nullptr);
  accounts.Show();
  user.Expect("Dzēst ierakstu?", Answer::Yes);
  Press(accounts, Qt::Key_F8);
  user.Expect("Dzēst ierakstu?", Answer::Yes);
  user.Expect("tas tiek izmantots");
  Press(accounts, Qt::Key_F8);
  EXPECT_THAT(ColumnTexts("SELECT KONTS FROM N_ISI_BANKAS"), testing::ElementsAre("LV22"));
}

}  // namespace
}  // namespace meldrux
