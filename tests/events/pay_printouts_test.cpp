#include "events_fixture.h"
#include "reports/worktime/ui/launchers.h"
#include "support/printouts.h"
#include "support/windows.h"

namespace meldrux {
namespace {

using enum EventKind;
using testing::HasSubstr;

// Anna earned 1050 for 21 days in each of the six months before June.
class PayPrintouts : public EventsTest {
 protected:
  PayPrintouts() {
    SetCompany();
    for (int back = 1; back <= 6; ++back) {
      AddClosedMonth(anna, AddMonths(June(1), -back), {{"01", 1050, 21, 168}});
    }
  }

  // Opens the stored event in its form and reads what `print` previews there.
  Printed FromForm(int event, const QString& form_name,
                   const std::function<void(QWidget&)>& print) const {
    Printed printed;
    WhenShown(form_name, [&](QWidget& form) {
      // The days panel may still be open from the last showing.
      if (Find(form, "DienasBitButton").isVisible()) Click(form, "DienasBitButton");
      printed = ReadPreview([&] { print(form); });
      form.close();
    });
    Register().IzmEdit(event, anna);
    return printed;
  }
};

TEST_F(PayPrintouts, AVacationPrintsTheSameBeforeAndAfterItIsSaved) {
  Printed unsaved, average;
  WhenShown("IzmAtvalinajumsForm", [&](QWidget& form) {
    Type(form, "Dat_sDBE", "17.06.2024");
    Type(form, "m_pMEdDays", "10");
    Click(form, "DienasBitButton");
    unsaved = ReadPreview([&] { Trigger(form, "Atvaļinājuma apmaksas aprēķins"); });
    average = ReadPreview([&] { Click(form, "bPrintVidVudu"); });
    Click(form, "OkBB");
  });
  Register().IzmNew(Vacation, anna);
  unsaved.Snapshot("vacation_pay_from_the_form");
  average.Snapshot("average_earnings_from_the_vacation_form");
  // The holidays on the 23rd and the 24th make it two days longer: nine working days.
  EXPECT_THAT(unsaved.LineWith("kalendāro dienu").toStdString(),
              HasSubstr("12,00 | , no tām apmaksājamo dienu skaits | 9,00"));
  EXPECT_TRUE(unsaved.Has("Atvaļinājums no: | 17.06.2024 | līdz | 26.06.2024"));
  EXPECT_TRUE(unsaved.Has("par | Jūnijs | 9,00 | dienas | summa, EUR | 450"));
  EXPECT_TRUE(average.Has("VIDĒJĀ IZPEĻŅA DIENĀ: | 50"));

  const int vacation = Events(Vacation).front().Int("ISN");
  const Printed saved = FromForm(vacation, "IzmAtvalinajumsForm", [](QWidget& form) {
    Trigger(form, "Atvaļinājuma apmaksas aprēķins");
  });
  // The stored vacation ends on the day the holidays moved it to.
  QStringList expected = unsaved.Lines();
  expected.replaceInStrings("līdz | 26.06.2024", "līdz | 28.06.2024");
  EXPECT_EQ(saved.Lines(), expected);
}

TEST_F(PayPrintouts, ASickSheetPrintsItsPayOrByItsKindTheAverage) {
  SetRates({{"PR_SL1", 0}, {"PR_SL2", 75}, {"PR_SL3", 80}, {"PR_SL4", 80}});
  const int sheet = Enter(SickLeave, {{"DAT_S", June(3)}, {"DAT_B", June(7)}, {"KODS", 0}});
  // One who may only look prints it all the same, and changes nothing.
  LogInWith({{Right::Events, "R"}});
  const int before = CountRows("A_IZM");
  const Printed pay =
      FromForm(sheet, "IzmSlimibasLapaForm", [](QWidget& form) { Click(form, "bPrintVidVudu"); });
  pay.Snapshot("sick_pay_from_the_form");
  EXPECT_EQ(pay.title, "SLIMĪBAS NAUDAS APRĒĶINS");
  EXPECT_TRUE(pay.Has("Saskaņā ar rīkojumu Nr. | - | izmaksājama slimības nauda"));
  EXPECT_THAT(pay.LineWith("apmaksājamām dienām").toStdString(), HasSubstr("5,00 | 155,00"));

  Change(sheet, {{"KODS", SickSheetKind::B}});
  const Printed average =
      FromForm(sheet, "IzmSlimibasLapaForm", [](QWidget& form) { Click(form, "bPrintVidVudu"); });
  EXPECT_TRUE(average.Has("VIDĒJĀ IZPEĻŅA DIENĀ: | 50"));
  EXPECT_EQ(CountRows("A_IZM"), before);
}

}  // namespace
}  // namespace meldrux
