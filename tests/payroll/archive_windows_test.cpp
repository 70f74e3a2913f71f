#include "core/month_rates.h"
#include "core/ui/month_grid.h"
#include "payroll/calculation_fixture.h"
#include "payroll/ui/archive_card.h"
#include "payroll/ui/archive_window.h"
#include "payroll/ui/calculation_sheet.h"
#include "payroll/ui/launchers.h"
#include "platform/widgets/db_grid.h"
#include "support/bench_program.h"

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

  static Row Stored(int isarc) { return RowOf("A_ARC", isarc); }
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
  // A number beyond those offered is kept as it is.
  const int january = AddClosedMonth(anna, QDate(2024, 1, 1),
                                     {{.code = "01", .amount = 900, .more = {{"APR_NR", 15}}}});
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
  EXPECT_EQ(
      Db().SelectValue("SELECT APR_NR FROM A_ARCPPM WHERE ISARC = :a", {{"a", january}}).toInt(),
      15);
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

namespace meldrux {
namespace {

class ArchivedCard : public ArchiveWindows {
 protected:
  TArhKarteForm& Card(int employee) {
    TArhForm& archive = Archive(employee);
    Click(archive, "KarteSB");
    auto* card = ExistingWindow<TArhKarteForm>().data();
    EXPECT_TRUE(card && card->isVisible());
    return *card;
  }
};

TEST_F(ArchivedCard, ItsTimeSheetIsTypedOverAndSavedWithItsHolidayHours) {
  // February 2024 starts on a Thursday: the 1st is in the fourth slot.
  DayString days(QString(29, QChar(38)));
  days.SetCode(3, static_cast<DayCode>(68));
  const int isarc = AddClosedMonth(anna, Feb(1), {}, {{"TABELE", days}});
  TArhKarteForm& card = Card(anna);
  Snapshot(card);
  MonthGrid& sheet = *card.TabeleP;
  EXPECT_EQ(sheet.SlotOf(1), 3);
  EXPECT_FALSE(Find(card, "Edit2").isVisible());
  EXPECT_EQ(Find<QLineEdit>(card, "Edit5").text(), TextOf(card, "Edit5"));

  sheet.Cell(3).setFocus();
  Press(card, Qt::Key_Tab);
  EXPECT_FALSE(data_module.ArcTable.IsEditing());  // Holiday hours left as they were.

  sheet.Cell(5).setFocus();
  Press(card, Qt::Key_A, Qt::ControlModifier);
  TypeKeys(card, "7:30");
  Press(card, Qt::Key_Tab);
  EXPECT_TRUE(data_module.ArcTable.IsEditing());
  Press(card, Qt::Key_F2);
  const TimeSheet saved = TimeSheet::Of(Stored(isarc), "TABELE", "MINUTES");
  EXPECT_EQ(static_cast<int>(saved.days.Code(5)), 37);
  EXPECT_EQ(saved.minutes.Number(5), 30);
  EXPECT_EQ(static_cast<int>(saved.days.Code(3)), 68);
  EXPECT_EQ(static_cast<int>(saved.days.Code(4)), 38);
}

TEST_F(ArchivedCard, AMonthWithoutATimeSheetShowsTheSchedulesAndPensionsExcludeEachOther) {
  const int isarc = AddClosedMonth(anna, Feb(1), {}, {{"INVALIDS3", 1}});
  TArhKarteForm& card = Card(anna);
  auto& pages = Find<QTabWidget>(card, "ArhKartePages");
  for (int page = 0; page < pages.count(); ++page) {
    pages.setCurrentIndex(page);
    Snapshot(card, QString("ArhKarteForm%1").arg(page));
  }
  EXPECT_EQ(TextOf(card, "Day1E"), "");  // 1 February is a Thursday.
  EXPECT_EQ(TextOf(card, "Edit3"), "8");
  EXPECT_EQ(TextOf(card, "Edit5"), "BR");
  card.TabeleP->Cell(1).setFocus();
  Press(card, Qt::Key_Tab);
  EXPECT_FALSE(data_module.ArcTable.IsEditing());

  Click(card, "PENSIONARS");
  EXPECT_TRUE(data_module.ArcTable.IsEditing());
  Press(card, Qt::Key_F2);
  EXPECT_EQ(Stored(isarc).Text("PENSIONARS"), "T");
  EXPECT_EQ(Stored(isarc).Int("INVALIDS3"), 0);
}

TEST_F(ArchivedCard, TakesTheUsersOwnRights) {
  const int isarc = AddClosedMonth(anna, Feb(1));
  const int event = AddEvent(anna, EventKind::Payment, {{"DAT_S", Feb(1)}, {"DAT_B", Feb(29)}});
  LogInWith({{Right::Archive, "R"}});
  TArhKarteForm& card = Card(anna);
  EXPECT_EQ(GridTexts(card, "IzmDBGrid").size(), 1);
  Trigger(card, "IzmDzest");  // A question would fail the test.
  EXPECT_EQ(CountRows("A_IZM WHERE ISN = :e", {{"e", event}}), 1);
  card.TabeleP->Cell(5).setFocus();
  TypeKeys(card, "4");
  Press(card, Qt::Key_Tab);
  EXPECT_FALSE(data_module.ArcTable.IsEditing());
  EXPECT_TRUE(Stored(isarc).IsNull("TABELE"));

  LogInWith({{Right::Archive, "RD"}});
  user.Expect("Vai tiešām vēlāties dzēst ierakstu?", Answer::Yes);
  Trigger(card, "IzmDzest");
  EXPECT_EQ(CountRows("A_IZM WHERE ISN = :e", {{"e", event}}), 0);
}

// An event of a closed month is deleted as the register deletes one, with the month held: not
// once another user has closed the month that the card was read in, and not at all when a closing
// carried it on into the open month.
TEST_F(ArchivedCard, DeletesAnEventAsTheRegisterDoesButNotOneCarriedIntoTheOpenMonth) {
  AddClosedMonth(anna, Feb(1));
  const int carried = AddEvent(anna, EventKind::Payment,
                               {{"DATUMS", Mar(1)}, {"DAT_S", Feb(26)}, {"DAT_B", Mar(5)}});
  const int february = AddEvent(anna, EventKind::Payment,
                                {{"DATUMS", Feb(1)}, {"DAT_S", Feb(1)}, {"DAT_B", Feb(29)}});
  RunForAll();
  TArhKarteForm& card = Card(anna);
  DataSet& events = static_cast<TArhForm&>(*CheckArhForm(nullptr)).ArhIzmQuery;
  const auto delete_event = [&](int event) {
    ASSERT_TRUE(events.LocateKey(event));
    Trigger(card, "IzmDzest");
    Db().Commit();
  };
  const QString of_event = "A_IZM WHERE ISN = :e";

  user.Expect("Šis notikums turpinās atvērtajā mēnesī Marts, 2024, tāpēc arhīvā to nedzēš.");
  delete_event(carried);
  EXPECT_EQ(CountRows(of_event, {{"e", carried}}), 1);

  Db().Commit();
  const auto [closed, said] = StartedBench("close", database_path).Finish();
  ASSERT_TRUE(closed) << said.toStdString();
  user.Expect("Vai tiešām vēlāties dzēst ierakstu?", Answer::Yes);
  user.Expect("Cits lietotājs tikko noslēdza mēnesi Marts, 2024, tāpēc nekas netika saglabāts.");
  delete_event(february);
  EXPECT_EQ(CountRows(of_event, {{"e", february}}), 1);

  // Now in April, and with the register's rules: its audit row, and Anna, whom April's run had
  // calculated, waits to be calculated again.
  RunForAll();
  user.Expect("Vai tiešām vēlāties dzēst ierakstu?", Answer::Yes);
  delete_event(february);
  EXPECT_EQ(CountRows(of_event, {{"e", february}}), 0);
  EXPECT_EQ(CountRows("O_LOG WHERE DARBIBA = 'Dzēš'"), 1);
  EXPECT_EQ(Figure(anna, "APR_STATUS"), 0);
}

TEST_F(ArchiveWindows, ANewMonthCopiesTheLatestAndTheOpenMonthStays) {
  SetRates({{"IEN_NOD_3", Null()}, {"IN_PARR", Null()}, {"PAMAT_VAL", Null()}});
  QWidget& window = MonthRates();
  Click(window, "ArhMen_JaunsSB");
  EXPECT_EQ(TextOf(window, "Men_sDTP"), "01.04.2024");
  EXPECT_EQ(TextOf(window, "Men_bDTP"), "30.04.2024");
  Click(window, "ArhMen_SaglabatSB");
  const Row april = MonthRatesRow(Apr(1));
  EXPECT_EQ(april.Double("SN_UZN"), 23.59);
  EXPECT_EQ(april.Int("PAMAT_VAL"), 1);
  EXPECT_TRUE(april.IsNull("IEN_NOD_3"));
  EXPECT_EQ(april.Int("IN_PARR"), 0);
  EXPECT_FALSE(april.IsNull("IN_PARR"));

  ASSERT_TRUE(data_module.ArcPrmTable.Locate("MEN_S", Mar(1)));
  user.Expect("Tekošā mēneša ierakstu dzēst nevar!");
  Click(window, "ArhMen_DzestSB");
  ASSERT_TRUE(data_module.ArcPrmTable.Locate("MEN_S", Apr(1)));
  user.Expect("Dzēst ierakstu?", Answer::Yes);
  Click(window, "ArhMen_DzestSB");
  EXPECT_FALSE(MonthRatesRow(Apr(1)));
  EXPECT_TRUE(MonthRatesRow(Mar(1)));
}

TEST_F(ArchiveWindows, TheMinimumHourlyRateIsTheWageOverTheWeekdays) {
  MonthRatesKey(Feb(1));
  ChangeRow("A_ARCPRM", MonthRatesKey(Feb(1)), {{"MIN_VUDU", 700}});
  QWidget& window = MonthRates();
  ASSERT_TRUE(data_module.ArcPrmTable.Locate("MEN_S", Feb(1)));
  Click(window, "ParrSpeedButton");
  Click(window, "ArhMen_SaglabatSB");
  EXPECT_EQ(MonthRatesRow(Feb(1)).Double("MIN_LIKME"), 4.1667);
}

TEST_F(ArchiveWindows, AClosedMonthIsFilledInAndClearedWithTheRights) {
  const int filled = AddClosedMonth(anna, Feb(1), {{.code = "01", .amount = 900}},
                                    {{"GRAF_DD", 20}, {"VAC_DAYS_START", 4.5}});
  const int empty = AddClosedMonth(bruno, Feb(1), {}, {{"GRAF_DD", Null()}, {"DD_SV", 1}});
  ChangeRow("N_KADRI", anna, {{"VAC_DAYS_START", 9}});
  LogInWith({{Right::MonthRates, "R"}});
  QWidget& window = MonthRates();
  ASSERT_TRUE(data_module.ArcPrmTable.Locate("MEN_S", Feb(1)));
  for (const char* command : {"Datuaizpildana1", "Prrintuzsocnodokli1", "Attrtmnesi1"}) {
    Trigger(window, command);  // Nothing may ask.
  }
  window.close();

  LogInWith({{Right::MonthRates, "RW"}});
  MonthRates();
  ASSERT_TRUE(data_module.ArcPrmTable.Locate("MEN_S", Feb(1)));
  WhenShown("ArhDatuAizpildForm", [this](QWidget& dialog) {
    Snapshot(dialog);
    user.Expect("Nav izvēlēts darba grafiks!");
    Click(dialog, "OkButton");
    Type(dialog, "GrafDDEdit", "21");
    Choose(dialog, "DgrLCB", RowOf("N_DGR", 1).Text("DGR_NOS"));
    user.Expect("Veikt automātisku datu aizpildīšanu?", Answer::Yes);
    Click(dialog, "OkButton");
  });
  Trigger(MonthRates(), "Datuaizpildana1");
  EXPECT_EQ(Stored(filled).Int("GRAF_DD"), 20);
  EXPECT_EQ(Stored(empty).Int("GRAF_DD"), 21);
  EXPECT_EQ(Stored(empty).Int("DD_SV"), 1);

  LogInWith({{Right::MonthRates, "RD"}});
  user.Expect("Vai vēlaties likvidēt mēneša datus?", Answer::Yes);
  user.Expect("Dati vairs nebūs atjaunojami!", Answer::Ok);
  Trigger(MonthRates(), "Attrtmnesi1");
  EXPECT_EQ(CountRows("A_ARC"), 0);
  EXPECT_EQ(CountRows("A_ARCPPM"), 0);
  EXPECT_TRUE(MonthRatesRow(Feb(1)));
  EXPECT_EQ(Figure(anna, "VAC_DAYS_START"), 4.5);
}

}  // namespace
}  // namespace meldrux
