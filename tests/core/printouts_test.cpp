#include "core/ui/printouts.h"

#include "support/payroll_fixture.h"
#include "support/photos.h"
#include "support/printouts.h"

namespace meldrux {
namespace {

using testing::ElementsAre;

class CompanyPrintouts : public PayrollTest {
 protected:
  static Printed Show(const LetterheadLines& lines = {}) {
    return ReadPreview(
        [&] { ShowReport(nullptr, LetterheadPrintout({.title = "Izziņa"}, lines)); });
  }
};

TEST_F(CompanyPrintouts, CarryTheLetterheadAndTheFooter) {
  SetCompany();
  const Printed plain = Show({.notes = {"", "Banka: Pirmā"}});
  EXPECT_EQ(plain.title, "Izziņa");
  EXPECT_THAT(plain.Lines(), ElementsAre("SIA \"Ozols\"", "Reģistrācijas nr. : 40003000001",
                                         "Adrese : Brīvības iela 1, Rīga", "Izziņa", "Banka: Pirmā",
                                         "Sastādīts: 20.03.2024 09:30:15 | Lappuse: 1"));
  EXPECT_EQ(plain.PictureCount(), 0);

  QImage logo(120, 80, QImage::Format_RGB32);
  logo.fill(Qt::darkGreen);
  QBuffer stored;
  logo.save(&stored, "BMP");
  SetCompany({{"LOGO", stored.data()}});
  const Printed with_logo = Show({.credentials = {{"Konts LV80"}}, .notes = {"Banka: Pirmā"}});
  with_logo.Snapshot("letterhead");
  EXPECT_EQ(with_logo.PictureCount(), 1);
  EXPECT_THAT(with_logo.Lines().first(3), ElementsAre("SIA \"Ozols\"", "Konts LV80", "Izziņa"));
}

// A logo of a photo's pixels is held as the letterhead prints it, 45 x 18 mm at 300 dots an inch;
// one whose header claims more pixels than a picture may have is printed as none.
TEST_F(CompanyPrintouts, HoldTheLogoAtTheSizeItIsPrinted) {
  struct {
    const char* what;
    QByteArray logo;
    QSize held;  // Empty for none.
  } cases[] = {
      {"a phone's photo", CameraPhoto({8000, 6000}), {284, 213}},
      {"a logo as the hints ask", CameraPhoto({173, 70}), {173, 70}},
      {"a header claiming 60000 x 60000", PhotoClaiming({60000, 60000}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetCompany({{"LOGO", c.logo}});
    const Printed printed = Show();
    ASSERT_EQ(printed.PictureCount(), c.held.isEmpty() ? 0 : 1);
    for (const auto& page : printed.pages) {
      for (const auto& band : page.bands) {
        for (const auto& item : band.items) {
          if (item.is_picture()) {
            EXPECT_EQ(item.value.value<QImage>().size(), c.held);
          }
        }
      }
    }
  }
}

TEST_F(CompanyPrintouts, ShowTheSideBarOnlyWhenTheSettingsAskForIt) {
  for (const int setting : {1, 0}) {
    Db().Execute("UPDATE N_PRM SET ATSK_JOSLA = :setting", {{"setting", setting}});
    data_module.PrmTable.Reopen();
    EXPECT_EQ(Show().side_bar, setting == 1);
  }
}

}  // namespace
}  // namespace meldrux
