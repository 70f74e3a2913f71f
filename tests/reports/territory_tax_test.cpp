#include <QCheckBox>

#include "platform/host/settings.h"
#include "reports/revenue/territory_tax.h"
#include "reports/revenue/ui/launchers.h"
#include "reports/state_month.h"
#include "support/printouts.h"

namespace meldrux {
namespace {

class TerritoryTax : public StateMonthTest {
 protected:
  static Window& Open() { return ShowAnew(CheckIenNodTerKodsForm(nullptr)); }

  static Printed Print(const QString& from, const QString& to, bool shifted = false) {
    Window& dialog = Open();
    Choose(dialog, "NoComboBox", from);
    Choose(dialog, "LidzComboBox", to);
    Check(dialog, "NobideCheckBox", shifted);
    return ReadPreview([&] { Click(dialog, "VeidotBitBtn"); });
  }

  // Each row's code, count and sum.
  static QStringList Lines(const TerritoryTaxRequest& request) {
    QStringList lines;
    for (const Row& row : ReadTerritoryTax(request)) {
      lines << QString("%1 %2 %3")
                   .arg(row.Text("TER_KODS"))
                   .arg(row.Int("SKAITS"))
                   .arg(row.Double("IETUR_NOD"));
    }
    return lines;
  }
};

TEST_F(TerritoryTax, SumsTheTaxOfATerritoryBeforeAndAfterTheMonthIsClosed) {
  const int anna = HireAnna({{"FIN_KODS", "0100000"}});
  const int janis = HireJanis({{"FIN_KODS", "0100000"}});
  Pay(anna, kAnnasPay);
  Pay(janis, kJanissPay);

  Printed march = Print("Marts, 2025", "Marts, 2025");
  march.Snapshot("territory_tax");
  EXPECT_THAT(march.Lines(1).first(3), testing::ElementsAre("SIA A & B", "Taksācijas gads: | 2025",
                                                            "Periods: | 03.2025 - 03.2025"));
  EXPECT_TRUE(march.Has("1 | 0100000 | 2 | 267,07 | 267,07"));
  EXPECT_TRUE(march.Has("KOPĀ | 2 | 267,07 | 267,07"));
  EXPECT_TRUE(march.Has("Pārskata periodā faktiski ieturētās nodokļa summas (EUR)"));
  EXPECT_EQ(RegReadInt("in_nobide", "Atsk"), 0);

  // As the closing leaves it: March's lines in the archive, April open and not yet calculated.
  Db().Execute("DELETE FROM a_ppm");
  AddClosedMonth(anna, kMarch, kAnnasPay);
  AddClosedMonth(janis, kMarch, kJanissPay);
  MoveOpenMonth(kApril);
  EXPECT_TRUE(Print("Marts, 2025", "Aprīlis, 2025").Has("1 | 0100000 | 2 | 267,07 | 267,07"));

  const Printed shifted = Print("Aprīlis, 2025", "Aprīlis, 2025", /*shifted=*/true);
  EXPECT_TRUE(shifted.Has("1 | 0100000 | 2 | 267,07 | 267,07"));
  EXPECT_TRUE(shifted.Has("Periods: | 04.2025 - 04.2025"));
  EXPECT_EQ(RegReadInt("in_nobide", "Atsk"), 1);
  EXPECT_TRUE(Find<QCheckBox>(Open(), "NobideCheckBox").isChecked());
}

TEST_F(TerritoryTax, GivesTheOpenAndTheClosedMonthsLinesOfTheirOwn) {
  const int anna = HireAnna({{"FIN_KODS", "0100000"}});
  const int janis = HireJanis({{"FIN_KODS", "0200000"}});
  Pay(anna, kAnnasPay);
  Pay(janis, kJanissPay);
  AddClosedMonth(anna, kJanuary, {{"IN", 100}});
  AddClosedMonth(anna, kFebruary, {{"IN", 100}});
  // He lived elsewhere in February, and the closed month keeps where.
  AddClosedMonth(janis, kFebruary, {{"IN", 30}}, {{"FIN_KODS", "0300000"}});
  AddPayLine(Hire({.surname = "Kalna"}), {"IN", 12.5});

  EXPECT_THAT(Lines({kJanuary, kMarch}),
              testing::ElementsAre(" 1 12.5", "0100000 1 228.23", "0100000 2 200",
                                   "0200000 1 38.84", "0300000 1 30"));
  // With the offset, January and February are read for February and March.
  EXPECT_THAT(Lines({kFebruary, kMarch, /*shifted=*/true}),
              testing::ElementsAre("0100000 2 200", "0300000 1 30"));

  const Selection only_anna{.employees = {{anna}}};
  EXPECT_THAT(Lines({kJanuary, kMarch, false, only_anna}),
              testing::ElementsAre("0100000 1 228.23", "0100000 2 200"));
}

}  // namespace
}  // namespace meldrux
