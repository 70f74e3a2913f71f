#include "core/ui/month_grid.h"
#include "payroll/calculation_fixture.h"
#include "payroll/ui/archive_card.h"
#include "payroll/ui/archive_window.h"
#include "payroll/ui/calculation_sheet.h"
#include "payroll/ui/launchers.h"
#include "platform/widgets/db_grid.h"

namespace meldrux {
namespace {

class ArchiveWindows : public CalculationTest {
 protected:
  ArchiveWindows() { data_module.KadriQuery.Open(); }

  TArhForm& Archive(int employee) {
    EXPECT_TRUE(data_module.KadriQuery.LocateKey(employee));
    auto& window = static_cast<TArhForm&>(*CheckArhForm(nullptr));
    window.Show();
    return window;
  }

  static QWidget& MonthRates() {
    Window* window = CheckArhMenForm(nullptr);
    window->Show();
    return *window;
  }

  static double PaidIn(int isarc) { return RowOf("A_ARC", isarc).Double("SUMMA_IZM"); }

  // Opens the line of that code, or a new one, and does `work` in the dialog.
  static void Line(TArhForm& window, const QString& code, std::function<void(QWidget&)> work) {
    WhenShown("ArhPpmForm", std::move(work));
    if (code.isEmpty()) return Click(window, "JaunsSB");
    ASSERT_TRUE(window.ArhAprQuery.Locate("SIFRS", code, DataSet::Match::Prefix));
    Click(window, "LabotSB");
  }

  const int anna = Hire();
  const int bruno = Hire({.name = "Bruno", .surname = "Kalns", .salary = 2000});
};

TEST_F(ArchiveWindows, BrunosCorrectedMonthGetsTheEmployersContributionAnew) {
  RunForAll();
  ASSERT_TRUE(data_module.KadriQuery.LocateKey(bruno));
  auto& sheet = static_cast<TAprForm&>(*CheckAprForm(nullptr));
  sheet.Show();
  ASSERT_TRUE(sheet.AprIndQ.Locate("SIFRS", "01", DataSet::Match::Prefix));
  WhenShown("PpmForm", [](QWidget& dialog) {
    TypeKeys(dialog, "2020");
    Click(dialog, "OkButton");
  });
  Press(sheet, Qt::Key_Return);
  EXPECT_EQ(Figure(bruno, "SUMMA_IZM"), 1442.01);
  sheet.close();
  Close();

  QWidget& rates = MonthRates();
  auto& months = Find<DbGrid>(rates, "ArhivaMenDBGrid");
  ASSERT_TRUE(data_module.ArcPrmTable.Locate("MEN_S", Mar(1)));
  Click(rates, "ArhMen_LabotSB");
  Type(rates, "SN_UZN", "24");
  Click(rates, "ArhMen_SaglabatSB");
  Snapshot(rates);
  user.Expect("Veikt automātisku datu aizpildīšanu?", Answer::Yes);
  Trigger(rates, "Prrintuzsocnodokli1");
  EXPECT_EQ(months.model()->rowCount(), 2);

  const Row march = Db().SelectOne(
      "SELECT a.ISN, a.SOC_UZN FROM A_ARC a JOIN A_ARCPRM m ON m.ISN = a.ISARCPRM "
      "WHERE a.ISKADRI = :k AND m.MEN_S = :march",
      {{"k", bruno}, {"march", Mar(1)}});
  EXPECT_EQ(march.Double("SOC_UZN"), 484.8);
  TArhForm& archive = Archive(bruno);
  ASSERT_TRUE(archive.ArhAprQuery.Locate("SIFRS", "US", DataSet::Match::Prefix));
  EXPECT_EQ(archive.ArhAprQuery.Double("SUMMA"), 484.8);
  EXPECT_EQ(PaidIn(march.Int("ISN")), 1442.01);
  EXPECT_EQ(ColumnTexts("SELECT PIEZIMES FROM O_LOG WHERE DARBIBA = 'Pārreķina'").value(0),
            "Soc. nodokļa pārreķins: 01.03.2024");
}

TEST_F(ArchiveWindows, TheLinesOfAClosedMonthAreCorrectedAndThePaidSumFollowsThem) {
  const int february = AddClosedMonth(anna, Feb(1), {{.code = "01", .amount = 1000}});
  const int january = AddClosedMonth(anna, QDate(2024, 1, 1), {{.code = "01", .amount = 900}});
  TArhForm& window = Archive(anna);
  Snapshot(window);
  EXPECT_THAT(GridTexts(window, "ArcMenDBGrid"), testing::ElementsAre("01.02.2024", "01.01.2024"));
  EXPECT_EQ(TextOf(window, "ValutaLabel"), "EUR");

  struct {
    const char* code;
    const char* amount;
    double paid;
  } added[] = {{"Prēmija", "150,50", 1150.5},
               {"Avanss", "200", 950.5},
               {"Iemaksas pensiju fondā", "50", 950.5},  // Paid to the fund, not to her.
               {"Uzņēmuma sociālais nodoklis", "99", 950.5}};
  for (const auto& c : added) {
    SCOPED_TRACE(c.code);
    Line(window, {}, [&](QWidget& dialog) {
      EXPECT_EQ(TextOf(dialog, "MenesisCB"), "Februāris, 2024");
      Choose(dialog, "ISSIFRS", c.code);
      Type(dialog, "SUMMA", c.amount);
      Click(dialog, "OkButton");
    });
    EXPECT_EQ(PaidIn(february), c.paid);
  }
  Line(window, {}, [&](QWidget& dialog) {
    user.Expect("Nav izvēlēts šifrs!");
    Click(dialog, "OkButton");
    EXPECT_TRUE(dialog.isVisible());
  });

  ASSERT_TRUE(window.ArhQuery.Locate("MEN_S", QDate(2024, 1, 1)));
  Line(window, "01", [](QWidget& dialog) {
    Snapshot(dialog);
    Choose(dialog, "MenesisCB", "Novembris, 2023");
    Type(dialog, "SUMMA", "950");
    Click(dialog, "OkButton");
  });
  EXPECT_EQ(PaidIn(january), 950);
  EXPECT_EQ(window.SelectedMonth(), Feb(1));  // A changed sum shows the latest month again.
  ASSERT_TRUE(window.ArhQuery.Locate("MEN_S", QDate(2024, 1, 1)));
  Line(window, "01",
       [](QWidget& dialog) { EXPECT_EQ(TextOf(dialog, "MenesisCB"), "Novembris, 2023"); });

  window.ArhQuery.First();
  ASSERT_TRUE(window.ArhAprQuery.Locate("SIFRS", "PM", DataSet::Match::Prefix));
  user.Expect("Dzēst ierakstu?", Answer::Yes);
  Click(window, "DzestSB");
  EXPECT_EQ(PaidIn(february), 800);
}

TEST_F(ArchiveWindows, AnEmployeeIsAddedToAClosedMonthAndTakenOutOfIt) {
  MonthRatesKey(Feb(1));
  TArhForm& window = Archive(anna);
  EXPECT_TRUE(GridTexts(window, "ArcMenDBGrid").isEmpty());
  user.Expect("Nav arhīva kartītes!");
  Click(window, "JaunsSB");

  WhenShown("ArhNewMonthForm", [this](QWidget& dialog) {
    user.Expect("Nav izvēlēts mēnesis!");
    Click(dialog, "OkButton");
    Choose(dialog, "MenesisLCB", "01.02.2024");
    Click(dialog, "OkButton");
  });
  Trigger(window, "ArcMenJauns");
  EXPECT_THAT(GridTexts(window, "ArcMenDBGrid"), testing::ElementsAre("01.02.2024"));
  const int isarc = window.ArhQuery.Key();
  EXPECT_EQ(RowOf("A_ARC", isarc).Text("UZVARDS"), "Bērziņa");

  const int lines = AddClosedMonth(anna, QDate(2024, 1, 1), {{.code = "01", .amount = 900}});
  window.close();
  Archive(anna);
  ASSERT_TRUE(window.ArhQuery.LocateKey(lines));
  user.Expect("Vai tiešām vēlāties dzēst ierakstu?", Answer::Yes);
  user.Expect("Ieraksts vairs nebūs atjaunojams!", Answer::Cancel);
  Trigger(window, "ArcMenDzest");
  user.Expect("Vai tiešām vēlāties dzēst ierakstu?", Answer::Yes);
  user.Expect("Ieraksts vairs nebūs atjaunojams!", Answer::Ok);
  Trigger(window, "ArcMenDzest");
  EXPECT_THAT(GridTexts(window, "ArcMenDBGrid"), testing::ElementsAre("01.02.2024"));
  EXPECT_EQ(CountRows("A_ARCPPM"), 0);
  EXPECT_EQ(CountRows("A_ARCPRM WHERE MEN_S = :m", {{"m", QDate(2024, 1, 1)}}), 1);
}

}  // namespace
}  // namespace meldrux
