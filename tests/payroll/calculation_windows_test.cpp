#include <QProgressBar>

#include "core/ui/process_form.h"
#include "events/ui/launchers.h"
#include "payroll/calculation_fixture.h"
#include "payroll/calculation_run.h"
#include "payroll/ui/launchers.h"
#include "platform/widgets/db_grid.h"

namespace meldrux {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

class CommandsShown : public CalculationTest {
 protected:
  // "2 / 0 | 0 / 2 | calculate cancel kind": the counts, and the commands that are enabled.
  static QString Shown() {
    QWidget& window = RunWindow();
    QStringList enabled;
    for (const auto& [name, word] : {std::pair{"AprBitBtn", "calculate"},
                                     {"AtcBitBtn", "cancel"},
                                     {"NoslBitBtn", "close"},
                                     {"Apr_veidsDBRadioGroup", "kind"},
                                     {"Apr_nrDBComboBox", "number"}}) {
      if (Find(window, name).isEnabled()) enabled << word;
    }
    return TextOf(window, "StradaStaticText").trimmed() + " | " +
           TextOf(window, "AprStaticText").trimmed() + " | " + enabled.join(u' ');
  }
};

class CalculationWindow : public CommandsShown {
 protected:
  CalculationWindow() { AddReliefs(anna); }

  void CalculateAll() {
    user.Expect("Veikt aprēķinu?", Answer::Yes);
    Click(RunWindow(), "AprBitBtn");
  }

  void CloseMonth(const char* question = "Noslēgt tekošo mēnesi?") {
    user.Expect(question, Answer::Yes);
    user.Expect("NOSLĒGŠANA!", Answer::Ok);
    Click(RunWindow(), "NoslBitBtn");
  }

  static QString Number() { return TextOf(RunWindow(), "Apr_nrDBComboBox"); }

  // Each line of the closed months as "code amount", for one employee.
  static QStringList Archived(int employee) {
    QStringList lines;
    for (const Row& line : Db().Select(R"(
        SELECT s.SIFRS, l.SUMMA FROM A_ARCPPM l
        JOIN A_ARC a ON a.ISN = l.ISARC JOIN N_SIFRS s ON s.ISN = l.ISSIFRS
        WHERE a.ISKADRI = :k AND s.SIFRS <> 'US' ORDER BY l.ISN)",
                                       {{"k", employee}})) {
      lines << line.Text("SIFRS") + " " + QString::number(line.Double("SUMMA"), 'g', 12);
    }
    return lines;
  }

  const int anna = Hire();
  const int bruno = Hire({.name = "Bruno", .surname = "Kalns", .salary = 2000});
  const int later = Hire({.name = "Cilda", .from = Apr(1)});
};

TEST_F(CalculationWindow, CalculatesCancelsAndClosesTheMonthWithTheCommandsThatFit) {
  SetRates({{"APR_NOS", "Mans"}});
  EXPECT_EQ(Shown(), "2 / 1 | 0 / 2 | calculate cancel kind number");
  EXPECT_EQ(TextOf(RunWindow(), "Apr_nosDBEdit"), "Zoze");
  Snapshot(RunWindow());

  // The window opens on "Aprēķināt", and Enter gives it.
  user.Expect("Veikt aprēķinu?", Answer::Yes);
  Press(RunWindow(), Qt::Key_Return);
  EXPECT_EQ(Shown(), "2 / 1 | 2 / 0 | cancel close");
  EXPECT_EQ(RunStatus(), 1);
  EXPECT_EQ(Lines(anna, true), "01 1000; SN 105; IN 29; US 235.9");
  EXPECT_EQ(Lines(bruno, true), "01 2000; SN 210; IN 367.99; US 471.8");
  EXPECT_EQ(Figure(anna, "SUMMA_IZM"), 866);
  EXPECT_EQ(Figure(bruno, "SUMMA_IZM"), 1422.01);

  user.Expect("Atcelt aprēķinu?", Answer::Yes);
  Click(RunWindow(), "AtcBitBtn");
  EXPECT_EQ(Shown(), "2 / 1 | 0 / 2 | calculate cancel kind number");
  EXPECT_EQ(CountRows("A_PPM"), 0);

  CalculateAll();
  EXPECT_EQ(Lines(anna), "01 1000; SN 105; IN 29");
  CloseMonth();
  EXPECT_EQ(OpenMonth(), Apr(1));
  EXPECT_EQ(Shown(), "3 / 0 | 0 / 3 | calculate cancel kind number");
  EXPECT_THAT(Archived(anna), testing::ElementsAre("01 1000", "SN 105", "IN 29"));
  const QStringList audit =
      ColumnTexts("SELECT PIEZIMES FROM O_LOG WHERE DARBIBA = 'Aprēķins' ORDER BY ISN");
  ASSERT_EQ(audit.size(), 4);
  EXPECT_EQ(audit[0],
            "Aprēķina algu. Darbinieks: Visi; Aprēķina nosaukums: Zoze; Aprēķina numurs: 1; "
            "Mēnesis: 01.03.2024");
  EXPECT_TRUE(audit[1].startsWith("Atceļ algu. Darbinieks: Visi;"));
  EXPECT_TRUE(audit[3].startsWith("Noslēdz algu. Darbinieks: Visi;"));
}

// A user's change that the pay depends on sets a calculated employee back, as cancelling him
// does; the calculation's and the bank's own writes do not.
TEST_F(CalculationWindow, AChangeAfterTheCalculationSetsTheEmployeeBack) {
  CalculateAll();
  Click(RunWindow(), "IzietBitBtn");
  WhenShown("IzmMaksForm", [](QWidget& form) {
    Choose(form, "SifrsLookupComboBox", "Prēmija");
    Type(form, "SUMMA", "55");
    Click(form, "OkBB");
  });
  CheckIzmForm(nullptr)->IzmNew(EventKind::Payment, anna);
  EXPECT_EQ(Figure(anna, "APR_STATUS"), 0);
  EXPECT_EQ(Lines(anna), "");
  EXPECT_EQ(Figure(bruno, "APR_STATUS"), 1);
  EXPECT_EQ(Shown(), "2 / 1 | 1 / 1 | calculate cancel close");

  // Only the calculation closes, and the month waits for her.
  CloseMonth("Noslēgt algas aprēķinu?");
  EXPECT_EQ(OpenMonth(), Mar(1));
  CalculateAll();
  EXPECT_EQ(Lines(anna), "01 1000; PM 55; SN 110.78; IN 38.84");
  CloseMonth();
  EXPECT_EQ(OpenMonth(), Apr(1));
  EXPECT_THAT(Archived(anna), testing::ElementsAre("01 1000", "PM 55", "SN 110.78", "IN 38.84"));
}

// A compensation and a vacation paid month by month, entered in the vacation form with and
// without a look at the days panel, are paid the same through the run window and across the
// month's closing. The compensation: from 5 February (950 for 19 days and a bonus of 156), leaving
// on 15 March with a bonus of 103, 1759 for 30 days, 58.63 a day. The vacation, 25 March to
// 5 April: September to February, 7872 for 132 days, 59.64 a day, five days of it in each month.
TEST_F(CalculationWindow, AnAbsenceEnteredInItsFormCostsTheSameWithOrWithoutItsDaysPanel) {
  struct Entered {
    int employee;
    bool panel;
    QString earnings;  // As the panel shows them.
  };
  const auto enter = [](const Entered& entered, const std::function<void(QWidget&)>& fill) {
    WhenShown("IzmAtvalinajumsForm", [&](QWidget& form) {
      fill(form);
      if (entered.panel) {
        Click(form, "DienasBitButton");
        EXPECT_EQ(TextOf(form, "Vid_vuduDBEdit"), entered.earnings);
        Snapshot(form, "IzmAtvalinajumsForm_" + entered.earnings);
      }
      Click(form, "OkBB");
    });
    CheckIzmForm(nullptr)->IzmNew(EventKind::Vacation, entered.employee);
  };

  std::vector<int> leavers;
  for (const bool panel : {true, false}) {
    const int k = Hire({.name = panel ? "Jānis" : "Pēteris",
                        .surname = "Ozols",
                        .salary = 1050,
                        .personal_code = panel ? "020290-12345" : "030390-12345",
                        .from = Feb(5),
                        .to = Mar(15)});
    AddClosedMonth(k, Feb(1), {{"01", 950, 19, 152}, {"PM", 156}});
    AddPayment(k, "PM", 103);
    enter({k, panel, "58,63"}, [](QWidget& form) {
      Choose(form, "VeidsCB", "Kompensācija par neizmantoto atvaļinājumu");
      Type(form, "PapildDienasDBE", "3");
    });
    leavers.push_back(k);
  }
  std::vector<int> on_vacation;
  for (const bool panel : {true, false}) {
    const int k = Hire({.name = panel ? "Līga" : "Marta",
                        .surname = "Liepa",
                        .salary = 1240,
                        .personal_code = panel ? "040490-12345" : "050590-12345"});
    AddClosedMonth(k, Feb(1), {{"01", 1240, 22, 176}, {"PM", 432}});
    for (int back = 2; back <= 6; ++back) {
      AddClosedMonth(k, AddMonths(Mar(1), -back), {{"01", 1240, 22, 176}});
    }
    enter({k, panel, "59,64"}, [](QWidget& form) {
      Type(form, "Dat_sDBE", "25.03.2024");
      Type(form, "m_pMEdDays", "12");
      Choose(form, "IzmaksatComboBox", "Pa mēnešiem");
    });
    on_vacation.push_back(k);
  }

  CalculateAll();
  for (const int k : leavers) EXPECT_THAT(Lines(k).toStdString(), HasSubstr("ATK 175.89"));
  for (const int k : on_vacation) {
    EXPECT_THAT(Lines(k).toStdString(), StartsWith("01 944.76; 04 298.2;"));
  }
  CloseMonth();
  CalculateAll();
  for (const int k : on_vacation) {
    EXPECT_THAT(Lines(k).toStdString(), StartsWith("01 958.18; 04 298.2;"));
  }
}

TEST_F(CalculationWindow, AnAdvanceIsClosedAndTheSalaryRunDeductsIt) {
  AddDeduction(anna, "AV", 300);
  Choose(RunWindow(), "Apr_veidsDBRadioGroup", "Avanss");
  Find(RunWindow(), "AtlaseSpeedButton").setFocus();  // Leaving the kind names the calculation.
  EXPECT_EQ(TextOf(RunWindow(), "Apr_nosDBEdit"), "Avanss");

  user.Expect("Veikt avansa aprēķinu?", Answer::Yes);
  Click(RunWindow(), "AprBitBtn");
  EXPECT_EQ(Shown(), "2 / 1 | 1 / 1 | calculate cancel close");
  CloseMonth("Noslēgt avansa aprēķinu?");
  EXPECT_EQ(OpenMonth(), Mar(1));
  EXPECT_EQ(TextOf(RunWindow(), "Apr_nosDBEdit"), "Zoze");
  EXPECT_EQ(Number(), "2");

  CalculateAll();
  EXPECT_EQ(Lines(anna), "AV 300; 01 1000; SN 105; IN 29");
  EXPECT_EQ(Figure(anna, "SUMMA_IZM"), 566);

  // What a maintenance order may take leaves her 350 and her dependant's 105.
  AddEvent(anna, EventKind::Maintenance, {{"KODS", 0}, {"SUMMA", 500}});
  user.Expect("Atcelt aprēķinu?", Answer::Yes);
  Click(RunWindow(), "AtcBitBtn");
  CalculateAll();
  EXPECT_EQ(Lines(anna), "AV 300; 01 1000; SN 105; IN 29; AL 411");
}

TEST_F(CalculationWindow, ClosesACalculationForSomeAndPaysEachOnce) {
  auto* sheet = CheckAprForm(nullptr);
  data_module.KadriQuery.Open();
  ASSERT_TRUE(data_module.KadriQuery.LocateKey(anna));
  sheet->Show();
  Click(*sheet, "btAprekinat");
  EXPECT_EQ(Lines(anna), "01 1000; SN 105; IN 29");
  EXPECT_EQ(RunStatus(), 3);
  EXPECT_EQ(Shown(), "2 / 1 | 1 / 1 | calculate cancel close");
  EXPECT_FALSE(Find(*sheet, "btAprekinat").isEnabled());
  sheet->close();

  CloseMonth("Noslēgt algas aprēķinu?");
  EXPECT_EQ(OpenMonth(), Mar(1));
  EXPECT_EQ(Number(), "2");
  EXPECT_EQ(Find<QComboBox>(RunWindow(), "Apr_nrDBComboBox").findText("1"), -1);
  // Her salary is closed, and so she counts as calculated.
  EXPECT_EQ(Shown(), "2 / 1 | 1 / 1 | calculate cancel kind number");

  CalculateAll();
  user.Expect("Atcelt aprēķinu?", Answer::Yes);
  Click(RunWindow(), "AtcBitBtn");
  EXPECT_EQ(Lines(anna), "01 1000; SN 105; IN 29");  // The closed calculation stays.
  CalculateAll();
  EXPECT_EQ(Shown(), "2 / 1 | 2 / 0 | cancel close");
  CloseMonth();
  EXPECT_THAT(Archived(anna), testing::ElementsAre("01 1000", "SN 105", "IN 29"));
  EXPECT_THAT(Archived(bruno), testing::ElementsAre("01 2000", "SN 210", "IN 367.99"));
}

TEST_F(CalculationWindow, AnInterimPaymentIsClosedAndTheSalaryRunLeavesItAlone) {
  AddVacation(anna, {Mar(25), Mar(31)});
  Choose(RunWindow(), "Apr_veidsDBRadioGroup", "Starpizmaksas");
  EXPECT_EQ(Shown(), "2 / 1 | 0 / 2 | calculate cancel kind number");
  CalculateAll();
  // Interim payments are never complete; the one just made is not made again.
  EXPECT_EQ(Shown(), "2 / 1 | 1 / 1 | cancel close");
  EXPECT_EQ(RunStatus(), 3);
  const QString interim = "04 250; SN 26.25; IN 10.88";
  EXPECT_EQ(Lines(anna), interim);
  EXPECT_EQ(Lines(bruno), "");
  CloseMonth("Noslēgt starpizmaksu aprēķinu?");
  EXPECT_EQ(TextOf(RunWindow(), "Apr_nosDBEdit"), "Zoze");

  for (int round = 0; round < 2; ++round) {
    CalculateAll();
    EXPECT_EQ(Lines(anna), interim + "; 01 761.9; SN 80; IN 20.25");
    EXPECT_EQ(Figure(anna, "NEAPL_MIN"), 387.1);
    EXPECT_EQ(Figure(anna, "ATV_APG"), 193.55);
    user.Expect("Atcelt aprēķinu?", Answer::Yes);
    Click(RunWindow(), "AtcBitBtn");
    EXPECT_EQ(Lines(anna), interim);
  }
}

TEST_F(CalculationWindow, PaysAVacationAheadAndClosesItIntoTheArchive) {
  const int dace = Hire({.name = "Dace", .salary = 1050});
  AddVacation(dace, {Mar(25), Apr(5)});
  CalculateAll();
  EXPECT_EQ(Lines(dace, true),
            "01 800; 04 250; 04[1] 250; SN 110.25; SN[1] 26.25; IN 187.95; IN[1] 44.75; US 247.7; "
            "US[1] 58.98");
  EXPECT_EQ(Figure(dace, "SUMMA_IZM"), 930.8);
  CloseMonth();
  EXPECT_EQ(CountRows("A_PPM"), 0);
  EXPECT_EQ(Archived(dace).size(), 7);  // And two employer's contributions.

  CalculateAll();
  EXPECT_EQ(Lines(dace), "01 811.36; SN 85.19; IN 145.23");
}

TEST_F(CalculationWindow, IsNotClosedWhileAColleagueIsConnected) {
  CalculateAll();
  {
    Database colleague;
    colleague.Connect(PayrollAddress(database_path));
    user.Expect("Ar programmu strādā vēl kāds!");
    Click(RunWindow(), "NoslBitBtn");
    EXPECT_EQ(OpenMonth(), Mar(1));
    EXPECT_EQ(Shown(), "2 / 1 | 2 / 0 | cancel close");
  }
  CloseMonth();
  EXPECT_EQ(OpenMonth(), Apr(1));
}

TEST_F(CalculationWindow, AClosingThatFailsLeavesTheMonthOpenAndTheCommandsAsTheyWere) {
  Db().Execute(
      "CREATE TRIGGER SPOIL FOR A_ARCPPM BEFORE INSERT AS BEGIN EXCEPTION UNKNOWN_PAY_CODE "
      "'Sabojāts'; END");
  Db().Commit();
  CalculateAll();
  user.Expect("Noslēgt tekošo mēnesi?", Answer::Yes);
  user.Expect("NOSLĒGŠANA!", Answer::Ok);
  user.Expect("Sabojāts");
  Click(RunWindow(), "NoslBitBtn");
  EXPECT_EQ(OpenMonth(), Mar(1));
  EXPECT_EQ(Shown(), "2 / 1 | 2 / 0 | cancel close");
  EXPECT_EQ(RunStatus(), 1);
  EXPECT_EQ(Lines(anna), "01 1000; SN 105; IN 29");
  EXPECT_EQ(CountRows("A_ARC"), 0);
}

TEST_F(CalculationWindow, SettlesTheStatusByTheCounts) {
  struct {
    const char* what;
    CalculationKind kind;
    CalculationStatus stored;
    std::function<void()> before;
    QString shown;
    int status;
  } cases[] = {
      {"all calculated by one", CalculationKind::Salary, CalculationStatus::PartlyCalculated,
       [&] {
         AprVudu(anna);
         AprVudu(bruno);
       },
       "2 / 1 | 2 / 0 | cancel close", 1},
      {"interim payments are never complete", CalculationKind::Interim,
       CalculationStatus::NotCalculated,
       [&] {
         AddPayment(anna, "NMA", 100);
         AddPayment(bruno, "NMA", 100);
         user.Expect("Veikt aprēķinu?", Answer::Yes);
         AprVudu();
       },
       "2 / 1 | 2 / 0 | cancel close", 3},
      {"a run broken off", CalculationKind::Salary, CalculationStatus::NotCalculated,
       [&] {
         AprVudu(anna);
         Db().Execute("UPDATE N_KADRI SET APR_STATUS = 0 WHERE APR_STATUS = 1");
         SetRates({{"APR_STATUS", 0}});
       },
       "2 / 1 | 0 / 2 | calculate cancel close", 3},
      // Nobody to count: what the run or the cancel left stands.
      {"nobody employed, calculated", CalculationKind::Salary, CalculationStatus::Calculated,
       [&] { Db().Execute("UPDATE N_KADRI SET APR_STATUS = -1"); }, "0 / 3 | 0 / 0 | cancel close",
       1},
      {"nobody employed, cancelled", CalculationKind::Salary, CalculationStatus::NotCalculated,
       [&] { Db().Execute("UPDATE N_KADRI SET APR_STATUS = -1"); },
       "0 / 3 | 0 / 0 | calculate cancel kind number", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      const UnitOfWork undone;
      SetKind(c.kind);
      c.before();
      SetRates({{"APR_STATUS", c.stored}});
      data_module.PrmTable.Reopen();
      RunWindow().close();
      EXPECT_EQ(Shown(), c.shown);
      EXPECT_EQ(RunStatus(), c.status);
      RunWindow().close();
    }
    data_module.PrmTable.Reopen();
    data_module.KadriQuery.Reopen();
  }
}

// A company with no staff yet, or whose staff have all left: its month is calculated and closed
// as any other, and the next one opens.
using EmptyMonth = CommandsShown;

TEST_F(EmptyMonth, IsCalculatedAndClosedAndTheNextOneOpens) {
  EXPECT_EQ(Shown(), "0 / 0 | 0 / 0 | calculate cancel kind number");
  user.Expect("Veikt aprēķinu?", Answer::Yes);
  Click(RunWindow(), "AprBitBtn");
  EXPECT_EQ(Shown(), "0 / 0 | 0 / 0 | cancel close");
  EXPECT_EQ(RunStatus(), 1);
  // The window opened anew counts again, and the run's status stands.
  RunWindow().close();
  EXPECT_EQ(Shown(), "0 / 0 | 0 / 0 | cancel close");

  user.Expect("Noslēgt tekošo mēnesi?", Answer::Yes);
  user.Expect("NOSLĒGŠANA!", Answer::Ok);
  Click(RunWindow(), "NoslBitBtn");
  EXPECT_EQ(OpenMonth(), Apr(1));
  EXPECT_EQ(Shown(), "0 / 0 | 0 / 0 | calculate cancel kind number");
  EXPECT_EQ(RunStatus(), 0);

  // A cancel's "not calculated" stands too.
  user.Expect("Veikt aprēķinu?", Answer::Yes);
  Click(RunWindow(), "AprBitBtn");
  user.Expect("Atcelt aprēķinu?", Answer::Yes);
  Click(RunWindow(), "AtcBitBtn");
  EXPECT_EQ(Shown(), "0 / 0 | 0 / 0 | calculate cancel kind number");
  EXPECT_EQ(RunStatus(), 0);
}

TEST_F(CalculationWindow, EachCommandNeedsItsOwnRight) {
  LogInWith({{Right::Calculation, "R"}, {Right::CancelCalculation, "R"}});
  Click(RunWindow(), "AprBitBtn");  // A question would fail the test.
  EXPECT_EQ(CountRows("A_PPM"), 0);
  RunWindow().close();

  LogInWith({{Right::Calculation, "R"}, {Right::Calculate, "R"}});
  CalculateAll();
  Click(RunWindow(), "AtcBitBtn");
  Click(RunWindow(), "NoslBitBtn");
  EXPECT_EQ(Lines(anna), "01 1000; SN 105; IN 29");
  EXPECT_EQ(OpenMonth(), Mar(1));
}

TEST_F(CalculationWindow, OneWhoMayOnlyLookChangesNeitherKindNorName) {
  LogInWith({{Right::Calculation, "R"}});
  QWidget& window = RunWindow();
  Type(window, "Apr_nosDBEdit", "Cits");
  EXPECT_FALSE(Find(window, "Apr_veidsDBRadioGroup").isEnabled());
  window.close();
  EXPECT_EQ(Db().SelectValue("SELECT APR_NOS FROM N_PRM").toString(), "Zoze");
}

TEST_F(CalculationWindow, TheListChangesOnlyTheNames) {
  CalculateAll();
  WhenShown("Aprekini", [](QWidget& list) {
    Snapshot(list);
    auto& grid = Find<DbGrid>(list, "AprGrid");
    ASSERT_EQ(GridTexts(list, "AprGrid").size(), 1);
    EXPECT_TRUE(GridTexts(list, "AprGrid")[0].contains("|Zoze|1|1|"));
    const QModelIndex number = grid.model()->index(0, grid.ColumnOf("APR_NR"));
    EXPECT_FALSE(grid.model()->flags(number) & Qt::ItemIsEditable);
    const QModelIndex name = grid.model()->index(0, grid.ColumnOf("NOS"));
    ASSERT_TRUE(grid.model()->flags(name) & Qt::ItemIsEditable);
    grid.setFocus();
    grid.setCurrentIndex(name);
    static_cast<QAbstractItemView&>(grid).edit(name);
    Press(list, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(list, "Marta alga");
    Press(list, Qt::Key_Return);
    list.close();
  });
  Click(RunWindow(), "Label4");
  EXPECT_EQ(TextOf(RunWindow(), "Apr_nosDBEdit"), "Marta alga");
  EXPECT_EQ(Db().SelectValue("SELECT APR_NOS FROM N_PRM").toString(), "Marta alga");
}

TEST_F(CalculationWindow, TheProgressWindowMovesWithEachEmployee) {
  for (int i = 0; i < 30; ++i) Hire({.name = QString("Darbinieks %1").arg(i)});
  auto* progress = CheckProcessForm(nullptr);
  auto& bar = Find<QProgressBar>(*progress, "ProgressBar");
  QList<int> steps;
  QObject::connect(&bar, &QProgressBar::valueChanged, [&](int value) {
    if (progress->isVisible()) steps << value;
  });
  CalculateAll();
  EXPECT_EQ(bar.maximum(), 32);
  EXPECT_GE(steps.size(), 32);
  EXPECT_TRUE(std::ranges::is_sorted(steps));
  EXPECT_EQ(steps.last(), 32);
}

}  // namespace
}  // namespace meldrux
