#include "reports/revenue/company_cars.h"
#include "core/months.h"
#include "platform/host/files.h"
#include "reports/revenue/ui/launchers.h"
#include "reports/state_month.h"
#include "support/printouts.h"

namespace meldrux {
namespace {

class CompanyCars : public StateMonthTest {
 protected:
  CompanyCars() {
    ChangeRow("N_SIFRS", PayCodeKey("GLN"), {{"DIEN_AUTO", "T"}});
    anna = HireAnna();
    AddClosedMonth(anna, kJanuary, {{"01", 1000}, {"GLN", 50}});
    AddClosedMonth(anna, kFebruary, {{"01", 1000}, {"GLN", 50}});
    AddPayLine(anna, {"GLN", 50});
    AddPayLine(anna, {"01", 1000});
    for (const auto& [month, cars] : {std::pair{kJanuary, 3}, {kFebruary, 5}, {kMarch, 4}}) {
      ChangeRow("A_ARCPRM", MonthRatesKey(month),
                {{"DIEN_AUTO_SK_KOPA", cars}, {"DIEN_AUTO_SK_IZM", cars - 2}});
    }
  }

  static Window& Open() { return ShowAnew(CheckDienAutoVeid(nullptr)); }

  int anna = 0;
};

TEST_F(CompanyCars, DeclaresTheQuartersMostCarsAndItsBenefit) {
  SetCompany({{"NOS", "A & B <x>"}, {"REG_NR", "40003124321"}});
  Window& dialog = Open();
  EXPECT_EQ(TextOf(dialog, "GadsMaskEdit"), "2025");
  EXPECT_EQ(TextOf(dialog, "CetComboBox"), "Pirmais (Jan, Feb, Mar)");
  Choose(dialog, "VeidsRadioGroup", "XML failā (EDS)");
  user.WillChoose(folder.File("auto"));
  user.Expect("Fails izveidots!!!!");
  Click(dialog, "VeidotBB");

  QByteArray expected = R"(<?xml version="1.0" encoding="UTF-8" ?>
<DokAutoNodv1>
    <TaksGads>2025</TaksGads>
    <TaksCeturksnis>1</TaksCeturksnis>
    <NmNosaukums>A &amp; B &lt;x&gt;</NmNosaukums>
    <NmrKods>40003124321</NmrKods>
    <NmAdrese>Brīvības iela 1, Rīga</NmAdrese>
    <Vaditajs>Jānis Ozols</Vaditajs>
    <Talrunis>67000000</Talrunis>
    <AutoSkaits>5</AutoSkaits>
    <PersVajadz>3</PersVajadz>
    <LabumaSumma>150.00</LabumaSumma>
</DokAutoNodv1>
)";
  EXPECT_EQ(ReadWholeFile(folder.File("auto.xml")),
            "\xEF\xBB\xBF" + expected.replace("\n", "\r\n"));

  Choose(dialog, "VeidsRadioGroup", "Uz ekrāna");
  const Printed printed = ReadPreview([&] { Click(dialog, "VeidotBB"); });
  printed.Snapshot("company_cars");
  EXPECT_TRUE(printed.Has("2 | 0 | 2 | 5 | gads | 1 | ceturksnis"));
  const QString figures = printed.Lines().join("\n");
  for (const char* figure : {"pārskata periodā | 5\n", "izmantoti personīgām vajadzībām | 3\n",
                             "izmantošanas personīgām vajadzībām | 150\n"}) {
    EXPECT_TRUE(figures.contains(figure)) << figure;
  }
}

TEST_F(CompanyCars, TakesTheThreeMonthsOfTheQuarterWhetherOpenOrClosed) {
  AddClosedMonth(anna, QDate(2024, 12, 1), {{"GLN", 7}});
  AddClosedMonth(anna, kApril, {{"GLN", 9}});
  ChangeRow("A_ARCPRM", MonthRatesKey(kApril), {{"DIEN_AUTO_SK_KOPA", 8}});
  const auto benefit = [](int quarter, const QString& year = "2025") {
    const CarBenefit read = ReadCarBenefit({year, quarter});
    return QString("%1 %2 %3").arg(read.cars).arg(read.private_cars).arg(read.benefit);
  };
  EXPECT_EQ(benefit(1), "5 3 150");
  EXPECT_EQ(benefit(2), "8 2 9");  // April's row began as a copy of March's.
  EXPECT_EQ(benefit(4, "2024"), "4 2 7");
  EXPECT_EQ(benefit(3), "0 0 0");

  Window& dialog = Open();
  Type(dialog, "GadsMaskEdit", "");
  user.Expect("Nav norādīts gads");
  Click(dialog, "VeidotBB");
  Type(dialog, "GadsMaskEdit", "2025");
  Choose(dialog, "VeidsRadioGroup", "XML failā (EDS)");
  user.WillChoose("");
  Click(dialog, "VeidotBB");
  EXPECT_TRUE(QDir(folder.Path()).entryList({"*.xml"}).isEmpty());
}

}  // namespace
}  // namespace meldrux
