#include "payroll/ui/calculation_sheet.h"
#include "payroll/calculation_fixture.h"
#include "payroll/pay_lines.h"
#include "payroll/ui/launchers.h"
#include "personnel/ui/launchers.h"
#include "support/bench_program.h"

namespace meldrux {
namespace {

class CalculationSheet : public CalculationTest {
 protected:
  CalculationSheet() {
    AddReliefs(anna);
    data_module.KadriQuery.Open();
  }

  TAprForm& Sheet(int employee) {
    EXPECT_TRUE(data_module.KadriQuery.LocateKey(employee));
    auto& sheet = static_cast<TAprForm&>(*CheckAprForm(nullptr));
    sheet.Show();
    return sheet;
  }

  // Bruto, izmaksai, uzņēmuma soc. nodoklis.
  static QString Totals(QWidget& sheet) {
    return TextOf(sheet, "BrutoLabel") + " " + TextOf(sheet, "IzmaksaiLabel") + " " +
           TextOf(sheet, "SocNodLabel");
  }

  // Opens the line of that code in the dialog, and does `work` there.
  void EditLine(TAprForm& sheet, const QString& code, std::function<void(QWidget&)> work) {
    ASSERT_TRUE(sheet.AprIndQ.Locate("SIFRS", code, DataSet::Match::Prefix));
    WhenShown("PpmForm", std::move(work));
    Press(sheet, Qt::Key_F4);
  }

  // The other user's program, at work on this database.
  void ByTheOther(const QString& command) const {
    Db().Commit();
    const auto [done, said] = StartedBench(command, database_path).Finish();
    ASSERT_TRUE(done) << command.toStdString() << ": " << said.toStdString();
  }

  // His archived amount of that code in a closed month.
  static double Archived(int employee, QDate month, const QString& code) {
    Db().Commit();
    return Db()
        .SelectValue(R"(
            SELECT SUM(l.SUMMA) FROM A_ARCPPM l
            JOIN A_ARC a ON a.ISN = l.ISARC JOIN A_ARCPRM m ON m.ISN = a.ISARCPRM
            JOIN N_SIFRS s ON s.ISN = l.ISSIFRS
            WHERE a.ISKADRI = :k AND m.MEN_S = :month AND s.SIFRS = :code)",
                     {{"k", employee}, {"month", month}, {"code", code}})
        .toDouble();
  }

  const int anna = Hire();
  const int bruno = Hire({.name = "Bruno", .surname = "Kalns", .salary = 2000});
};

TEST_F(CalculationSheet, ALineThatIsCorrectedOrDeletedChangesThePayout) {
  RunForAll();
  TAprForm& sheet = Sheet(bruno);
  EXPECT_EQ(Totals(sheet), "2000,00 1422,01 471,80");
  EXPECT_EQ(TextOf(sheet, "FULL_NAME"), "Bruno Kalns");
  Snapshot(sheet);

  EditLine(sheet, "01", [](QWidget& dialog) {
    Snapshot(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Aprēķināts");
    EXPECT_EQ(TextOf(dialog, "MenesisCB"), "Marts, 2024");
    TypeKeys(dialog, "2020");  // The amount has the focus, all of it selected.
    Click(dialog, "OkButton");
  });
  EXPECT_EQ(Figure(bruno, "SUMMA_IZM"), 1442.01);
  EXPECT_EQ(Totals(sheet), "2020,00 1442,01 471,80");

  struct {
    const char* code;
    const char* amount;
    const char* totals;
  } cases[] = {
      {"IN", "367", "2020,00 1443,00 471,80"},
      {"US", "500", "2020,00 1443,00 500,00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EditLine(sheet, c.code, [&](QWidget& dialog) {
      EXPECT_EQ(dialog.windowTitle(), "Ieturēts");
      Type(dialog, "SUMMA", c.amount);
      Click(dialog, "OkButton");
    });
    EXPECT_EQ(Totals(sheet), c.totals);
  }
  EXPECT_EQ(Figure(bruno, "SOC_UZN"), 500);

  EditLine(sheet, "SN", [](QWidget& dialog) {
    Choose(dialog, "MenesisCB", "Februāris, 2024");
    Click(dialog, "OkButton");
  });
  EXPECT_EQ(Lines(bruno), "01 2020; SN[-1] 210; IN 367");

  ASSERT_TRUE(sheet.AprIndQ.Locate("SIFRS", "IN", DataSet::Match::Prefix));
  user.Expect("Dzēst ierakstu?", Answer::Yes);
  Press(sheet, Qt::Key_F8);
  EXPECT_EQ(Figure(bruno, "SUMMA_IZM"), 1810);
  EXPECT_EQ(Totals(sheet), "2020,00 1810,00 500,00");
}

TEST_F(CalculationSheet, TheLineTakesOnlyANumberOfItsMonthsCalculationsAndEscKeepsIt) {
  RunForAll();
  TAprForm& sheet = Sheet(anna);
  EditLine(sheet, "01", [](QWidget& dialog) {
    auto& numbers = Find<QComboBox>(dialog, "APR_NR");
    ASSERT_EQ(numbers.count(), 1);
    EXPECT_EQ(numbers.itemText(0), "1");
    TypeKeys(dialog, "5");
    Press(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
  });
  EXPECT_EQ(Lines(anna), "01 1000; SN 105; IN 29");
  EXPECT_EQ(Totals(sheet), "1000,00 866,00 235,90");
}

TEST_F(CalculationSheet, TheEmployeeListShowsItAndTheArchive) {
  Window* list = CheckKadriForm(nullptr);
  list->Show();
  Click(*list, "AprSB");
  EXPECT_TRUE(ShownWindow("AprForm"));
  Click(*list, "ArhSB");
  EXPECT_TRUE(ShownWindow("ArhForm"));
  Click(*list, "AprSB");
  EXPECT_FALSE(ShownWindow("AprForm"));
  list->close();
  EXPECT_FALSE(ShownWindow("ArhForm"));
}

TEST_F(CalculationSheet, OneEmployeeIsCalculatedCancelledAndCalculatedAnew) {
  TAprForm& sheet = Sheet(anna);
  const auto enabled = [&] {
    QStringList names;
    for (const char* name : {"btAprekinat", "btAtcelt", "btParrekinat"}) {
      if (Find(sheet, name).isEnabled()) names << name;
    }
    return names.join(u' ');
  };
  EXPECT_EQ(enabled(), "btAprekinat btParrekinat");
  EXPECT_EQ(Totals(sheet), "0,00 0,00 0,00");

  Click(sheet, "btAprekinat");
  EXPECT_EQ(enabled(), "btAtcelt btParrekinat");
  EXPECT_EQ(Totals(sheet), "1000,00 866,00 235,90");
  EXPECT_EQ(RunStatus(), 3);

  Click(sheet, "btAtcelt");
  EXPECT_EQ(enabled(), "btAprekinat btParrekinat");
  EXPECT_EQ(Lines(anna), "");

  RunForAll();
  EXPECT_EQ(RunStatus(), 1);
  Sheet(anna);
  Click(sheet, "btParrekinat");
  EXPECT_EQ(RunStatus(), 1);
  EXPECT_EQ(Lines(anna), "01 1000; SN 105; IN 29");

  // A failure leaves the calculation made in part.
  Db().ExecuteScript("ALTER TABLE A_PPM ADD CHECK (SUMMA <> 1000);");
  user.Expect("Bērziņa Anna: ");
  Click(sheet, "btParrekinat");
  EXPECT_EQ(RunStatus(), 3);
  EXPECT_EQ(Lines(anna), "");

  const QStringList audit = ColumnTexts("SELECT PIEZIMES FROM O_LOG WHERE BAZE = 'N_KADRI'");
  ASSERT_FALSE(audit.isEmpty());
  EXPECT_EQ(audit[0],
            "Aprēķina algu. Darbinieks: 1 Anna Bērziņa; Aprēķina nosaukums: Zoze; Aprēķina "
            "numurs: 1; Mēnesis: 01.03.2024");
}

TEST_F(CalculationSheet, ShowsTheDaysOfASickSheet) {
  const int dace = Hire({.name = "Dace", .salary = 1050});
  AddSickSheet(dace, {Mar(4), Mar(8)});
  data_module.KadriQuery.Reopen();
  TAprForm& sheet = Sheet(dace);
  Click(sheet, "btAprekinat");
  const QStringList shown = GridTexts(sheet, "AprSummasDBGrid");
  ASSERT_EQ(shown.size(), 5);
  EXPECT_TRUE(shown[0].startsWith("+|01|")) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains("|800,00|16|128|1|")) << shown[0].toStdString();
  EXPECT_TRUE(shown[1].startsWith("+|02|")) << shown[1].toStdString();
  EXPECT_TRUE(shown[1].contains("|155,00|5|")) << shown[1].toStdString();
  EXPECT_EQ(Totals(sheet), "955,00 683,78 225,28");
}

TEST_F(CalculationSheet, ShowsLinesAheadUnlessOnlyTheCurrentOnesAreAsked) {
  AddVacation(anna, {Mar(25), Apr(5)});
  RunForAll();
  AddPayLine(anna, {.code = "01", .amount = 50, .more = {{"DATUMS", Apr(1)}}});
  for (const auto& [only_current, count] : {std::pair{1, 9}, {0, 10}, {2, 0}}) {
    SetRates({{"ONLY_CUR_CALC", only_current}});
    TAprForm& sheet = Sheet(anna);
    EXPECT_EQ(sheet.AprIndQ.Count(), count) << only_current;
    sheet.close();
  }
}

TEST_F(CalculationSheet, FollowsTheListAndHasNothingToChangeWithoutLines) {
  Calculate(bruno);
  TAprForm& sheet = Sheet(anna);
  user.Expect("Nav ko labot...");
  Press(sheet, Qt::Key_F4);
  user.Expect("Nav ko dzēst...");
  Press(sheet, Qt::Key_F8);

  Press(sheet, Qt::Key_PageDown);
  EXPECT_EQ(TextOf(sheet, "FULL_NAME"), "Bruno Kalns");
  EXPECT_EQ(Totals(sheet), "2000,00 1422,01 471,80");
  EXPECT_FALSE(Find(sheet, "btAprekinat").isEnabled());
  Press(sheet, Qt::Key_PageUp);
  EXPECT_EQ(TextOf(sheet, "FULL_NAME"), "Anna Bērziņa");
  EXPECT_EQ(Totals(sheet), "0,00 0,00 0,00");
  EXPECT_TRUE(Find(sheet, "btAprekinat").isEnabled());
}

// Another user closes the month while the sheet shows it: a line then changed or deleted is
// refused in the program's words, the dialog keeps what was typed, the closed month keeps the pay
// as it was closed, and the sheet goes on to the month now open.
TEST_F(CalculationSheet, ALineChangedAfterAnotherUserClosedTheMonthIsRefused) {
  RunForAll();
  TAprForm& sheet = Sheet(bruno);
  EditLine(sheet, "01", [&](QWidget& dialog) {
    Type(dialog, "SUMMA", "2020");
    ByTheOther("close");
    user.Expect("Cits lietotājs tikko noslēdza mēnesi Marts, 2024, tāpēc nekas netika saglabāts.");
    Click(dialog, "OkButton");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(TextOf(dialog, "SUMMA"), "2020");
    Press(dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(OpenMonth(), Apr(1));
  EXPECT_EQ(Archived(bruno, Mar(1), "01"), 2000);
  EXPECT_EQ(Totals(sheet), "0,00 0,00 0,00");

  RunForAll();
  sheet.hide();
  Sheet(bruno);
  ASSERT_TRUE(sheet.AprIndQ.Locate("SIFRS", "IN", DataSet::Match::Prefix));
  ByTheOther("close");
  user.Expect("Dzēst ierakstu?", Answer::Yes);
  user.Expect("Cits lietotājs tikko noslēdza mēnesi Aprīlis, 2024");
  Press(sheet, Qt::Key_F8);
  EXPECT_EQ(OpenMonth(), QDate(2024, 5, 1));
  EXPECT_EQ(Archived(bruno, Apr(1), "IN"), 367.99);
}

// "Noslēgt" closed the pay of those calculated: his lines stay as they were closed, whether the
// sheet showed them before or after.
TEST_F(CalculationSheet, ClosedPayIsNeitherChangedNorDeleted) {
  Calculate(bruno);
  TAprForm& sheet = Sheet(bruno);
  EditLine(sheet, "01", [&](QWidget& dialog) {
    Type(dialog, "SUMMA", "2020");
    ByTheOther("close");
    user.Expect("Bruno Kalns alga par Marts, 2024 jau ir noslēgta");
    Click(dialog, "OkButton");
    EXPECT_TRUE(dialog.isVisible());
    Press(dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(Figure(bruno, "APR_STATUS"), static_cast<int>(CalculationStatus::Closed));

  sheet.hide();
  Sheet(bruno);
  for (const char* command : {"Labot1", "Dzest"}) {
    EXPECT_FALSE(sheet.findChild<QAction*>(command)->isEnabled()) << command;
  }
  Press(sheet, Qt::Key_F4);  // A dialog or a question would fail the test.
  Press(sheet, Qt::Key_F8);
  Press(sheet, Qt::Key_Return);
  EXPECT_THAT(ErrorOf([&] { DeleteOpenMonthLine(sheet.AprIndQ.Key(), OpenMonth()); }).toStdString(),
              testing::HasSubstr("jau ir noslēgta"));
  EXPECT_EQ(Lines(bruno), "01 2000; SN 210; IN 367.99");
}

TEST_F(CalculationSheet, WithoutTheRightsNothingIsChanged) {
  RunForAll();
  LogInWith({{Right::Calculation, "R"}});
  TAprForm& sheet = Sheet(anna);
  Press(sheet, Qt::Key_F4);  // A dialog would fail the test.
  Press(sheet, Qt::Key_F8);
  Click(sheet, "btAtcelt");
  EXPECT_EQ(Lines(anna), "01 1000; SN 105; IN 29");
}

}  // namespace
}  // namespace meldrux
