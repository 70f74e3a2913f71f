#include "personnel/employment.h"

#include "core/calculation_state.h"
#include "core/worktime/rebuild_timesheets.h"
#include "payroll/calculation_run.h"
#include "payroll/closing.h"
#include "personnel/employee_windows.h"
#include "platform/formats/rtf.h"
#include "support/printouts.h"

namespace meldrux {
namespace {

using testing::ElementsAre;

TEST(WorkingYear, EndsOnTheDayBeforeItsAnniversary) {
  const std::pair<QDate, QDate> cases[] = {{{2023, 4, 10}, {2024, 4, 9}},
                                           {{2023, 3, 1}, {2024, 2, 29}},
                                           {{2024, 1, 15}, {2025, 1, 14}},
                                           {{2024, 2, 29}, {2025, 2, 28}}};
  for (const auto& [start, end] : cases) EXPECT_EQ(WorkingYearEnd(start), end);
}

class Employment : public EmployeeWindowsTest {
 protected:
  Employment() {
    SetRates({{"AUTO_DOCNUMBER", 1},
              {"DOCNUMBER_START", 57},
              {"AUTO_DOCNUMBER2", 1},
              {"DOCNUMBER_START2", 5}});
  }

  static void AddTemplate(const char* use, const char* name, const QByteArray& text) {
    AddRow("N_PAVELE", {{"PAV_VEIDS", AddRow("A_DOK_VEIDS", {{use, 1}})},
                        {"PAV_NOS", name},
                        {"PAV_TEXT", QByteArray("{\\rtf1 " + text + "}")}});
  }

  // Does `work` in the dismissal dialog, and accepts it.
  static void Dismiss(const std::function<void(QWidget&)>& work) {
    WhenShown("DelDarbForm", [](QWidget& question) {
      Snapshot(question);
      Click(question, "OkBB");
    });
    WhenShown("AtlaistForm", [work](QWidget& dialog) {
      work(dialog);
      Click(dialog, "OkBB");
    });
    Click(Tools(), "DeleteSB");
  }

  void DeleteCard() {
    WhenShown("DelDarbForm", [](QWidget& question) {
      Choose(question, "DarbRadioGroup", "Likvidēt kartiņu");
      Click(question, "OkBB");
    });
    Click(Tools(), "DeleteSB");
  }

  static QStringList Worked() {
    const Row sheet = Db().SelectOne("SELECT KODS1, SUMMA1 FROM A_IZM WHERE ISIM = 23");
    return {sheet.Text("KODS1"), sheet.Text("SUMMA1")};
  }
};

TEST_F(Employment, TheFirstEmployeeIsHiredWithAnOrderAndAContract) {
  AddTemplate("CH_PIENEM", "Rīkojums", R"(Nr.\{DOK_NR\}:\{VARDS\}\{UZVARDS\})");
  AddTemplate("CH_PIENEM2", "Darba līgums", R"(Nr.\{DOK_NR\})");
  UnitNamed("Cehs");
  PositionNamed("Šuvēja");
  user.Expect("Gribat pieņemt jaunu darbinieku?", Answer::Yes);
  user.Expect("Ir jāievada vārds!");
  user.Expect("Tagad jums jāaizpilda darbinieka kartīte.");
  WhenShown("PienemtForm", [](QWidget& dialog) {
    TypeKeys(dialog, "Bērziņa");
    Click(dialog, "OkBB");
    TypeKeys(dialog, "Anna");
    Type(dialog, "DatumsDTP", "03.06.2024");
    Click(dialog, "ViewSpeedButton");
    Snapshot(dialog);
    Click(dialog, "OkBB");
  });
  QWidget& card = OpenCard();

  Choose(card, "ISSTRV", "Cehs");
  Choose(card, "ISAMATS", "Šuvēja");
  Find<QComboBox>(card, "ISDGR").setCurrentIndex(0);
  user.Expect("Ir jāievada alga!");
  Click(Tools(), "SaveSB");
  EXPECT_EQ(CountRows("A_DOK"), 0);
  TypeKeys(card, "900");
  user.Expect("Vai saglabāt izmaiņas?", Answer::Yes);
  card.close();

  EXPECT_EQ(RowOf("N_KADRI", employees.Key()).Date("VAC_PERIOD_TO"), QDate(2025, 6, 2));
  const Row order = Db().SelectOne("SELECT * FROM A_DOK ORDER BY ISN");
  QTextDocument text;
  ReadRtf(order.Bytes("DOK_TEXT"), text);
  EXPECT_EQ(text.toPlainText(), "Nr.  57: Anna Bērziņa");
  EXPECT_THAT(ColumnTexts("SELECT DOCNUMBER_START || ' ' || DOCNUMBER_START2 FROM N_PRM"),
              ElementsAre("58 6"));
  WhenShown("fmDokKopReport", [](QWidget& dialog) {
    const Printed summary = ReadPreview([&] { Click(dialog, "VeidotBB"); });
    EXPECT_EQ(summary.LineWith("Rīkojums"), "57 | 03.06.2024 | 03.06.2024 | Rīkojums");
    EXPECT_EQ(summary.LineWith("Darba līgums"), "5 | 03.06.2024 | 03.06.2024 | Darba līgums");
    dialog.close();
  });
  DokKopReport_Load(nullptr);
}

TEST_F(Employment, AnEmptyCardCloses) {
  user.Expect("Gribat pieņemt jaunu darbinieku?", Answer::No);
  EXPECT_TRUE(OpenCard().close());
}

TEST_F(Employment, ACopyStartsAfreshAndAGivenUpOneLeavesNoDocuments) {
  AddTemplate("CH_PIENEM", "Rīkojums", "x");
  SetRates({{"AUTO_DOCNUMBER2", 0}});
  const int source = Hire({.salary = 1234,
                           .to = {2023, 12, 31},
                           .more = {{"FOTO", QByteArray("photo")},
                                    {"WEB_PASSWORD", "slepens"},
                                    {"VAC_DAYS_START", 12},
                                    {"PENSIONARS", "T"}}});
  QWidget& card = OpenCard();
  const auto copy = [](const QString& hired, bool with_order) {
    WhenShown("PienemtForm", [=](QWidget& dialog) {
      EXPECT_EQ(TextOf(dialog, "DatumsDTP2"), "31.12.2023");
      Type(dialog, "DatumsDTP", hired);
      Check(dialog, "DatumsDTP2Check", false);
      if (with_order) Click(dialog, "ViewSpeedButton");
      Click(dialog, "OkBB");
    });
    Click(Tools(), "CopySB");
  };

  copy("01.07.2024", /*with_order=*/true);
  EXPECT_EQ(employees.Int("APR_STATUS"), -1);
  user.Expect("Atlikt izmaiņas?", Answer::Yes);
  Press(card, Qt::Key_Escape);
  EXPECT_EQ(employees.Key(), source);

  Type(card, "TELEFONS", "1");
  Click(Tools(), "SaveSB");
  copy("10.06.2024", /*with_order=*/false);
  Click(Tools(), "SaveSB");
  const Row stored = RowOf("N_KADRI", employees.Key());
  const Params expected = {{"TAB_NR", 2},
                           {"VUDU", 1234},
                           {"PENSIONARS", "T"},
                           {"APR_STATUS", 0},
                           {"DAT_LIDZ", Null()},
                           {"ISBANK", Null()},
                           {"WEB_PASSWORD", Null()},
                           {"VAC_DAYS_START", Null()}};
  for (const auto& [field, value] : expected) EXPECT_EQ(stored.Text(field), ValueText(value));
  EXPECT_EQ(stored.Bytes("FOTO"), "photo");
  EXPECT_EQ(CountRows("A_DOK"), 0);
}

TEST_F(Employment, TheTimeSheetFollowsADismissalThatIsMadePostponedAndWithdrawn) {
  AddTemplate("CH_ATLAIZ", "Atlaišana", "x");
  const int anna = Hire();
  const Period sick{{2024, 6, 20}, {2024, 6, 21}};
  AddEvent(anna, EventKind::SickLeave, {{"DAT_S", sick.from}, {"DAT_B", sick.to}, {"KODS", 0}});
  RebuildTimesheets(anna, {.code = DayCode::SickA, .period = sick});
  const QStringList before = ColumnTexts("SELECT TXT1 FROM A_IZM WHERE ISIM = 23");
  LogInWith({{Right::Employees, "RD"}});
  OpenCard();

  Dismiss([](QWidget& dialog) {
    Type(dialog, "DatumsDTP", "14.06.2024");
    Click(dialog, "ViewSpeedButton");
    Snapshot(dialog);
  });
  EXPECT_THAT(Worked(), ElementsAre("10", "80"));
  EXPECT_THAT(ColumnTexts("SELECT DOK_NR FROM A_DOK WHERE DOK_DAT_LIDZ = '2024-06-14'"),
              ElementsAre("57"));
  user.Expect("DARBINIEKA KARTIŅAS LIKVIDĀCIJA!");
  user.Expect("KĻŪDA: Kartiņu likvidēt nevar !!!");
  DeleteCard();
  EXPECT_EQ(RowOf("N_KADRI", anna).Date("DAT_LIDZ"), QDate(2024, 6, 14));

  Dismiss([](QWidget& dialog) { Type(dialog, "DatumsDTP", "18.06.2024"); });
  EXPECT_THAT(Worked(), ElementsAre("12", "96"));
  Dismiss([](QWidget& dialog) { Check(dialog, "DatumsDTPCheck", false); });
  EXPECT_TRUE(RowOf("N_KADRI", anna).IsNull("DAT_LIDZ"));
  EXPECT_EQ(ColumnTexts("SELECT TXT1 FROM A_IZM WHERE ISIM = 23"), before);
  EXPECT_EQ(CountRows("A_DOK"), 1);
}

TEST_F(Employment, AWithdrawnDismissalPutsTheEmployeeBackIntoTheCalculation) {
  const int anna = Hire({.to = {2024, 5, 31}});
  OpenCard();
  Dismiss([](QWidget& dialog) {  // By the keys alone: back from the date to its box.
    Press(dialog, Qt::Key_Backtab);
    Press(dialog, Qt::Key_Space);
  });
  EXPECT_EQ(RowOf("N_KADRI", anna).Int("APR_STATUS"), 0);
}

// One hired after everybody was calculated is to be calculated too: closing then closes only the
// calculation, and the month waits for him.
TEST_F(Employment, OneHiredIntoACalculatedMonthKeepsItOpenUntilHeIsCalculated) {
  Hire();
  user.Expect("Veikt aprēķinu?", Answer::Yes);
  ASSERT_TRUE(AprVudu());
  const auto month_status = [] { return Db().SelectValue("SELECT APR_STATUS FROM N_PRM").toInt(); };
  ASSERT_EQ(month_status(), static_cast<int>(CalculationStatus::Calculated));

  OpenCard();
  WhenShown("PienemtForm", [](QWidget& dialog) {
    Type(dialog, "UzvardsDBEdit", "Ozols");
    Type(dialog, "VardsDBEdit", "Jānis");
    Type(dialog, "DatumsDTP", "10.06.2024");
    Click(dialog, "OkBB");
  });
  user.Expect("Gribat pieņemt jaunu darbinieku?", Answer::Yes);
  user.Expect("Tagad jums jāaizpilda darbinieka kartīte.");
  Click(Tools(), "NewSB");
  QWidget& card = Shown("KarteForm");
  Find<QComboBox>(card, "ISSTRV").setCurrentIndex(0);
  Find<QComboBox>(card, "ISAMATS").setCurrentIndex(0);
  Find<QComboBox>(card, "ISDGR").setCurrentIndex(0);
  Type(card, "VUDU", "900");
  Click(Tools(), "SaveSB");

  EXPECT_EQ(month_status(), static_cast<int>(CalculationStatus::PartlyCalculated));
  EXPECT_EQ(Db().Call("GET_APR_STATUS").Int("NEAPR"), 1);
  user.Expect("Noslēgt algas aprēķinu?", Answer::No);
  EXPECT_FALSE(NoslVudu());
}

TEST_F(Employment, ADismissalThatFailsLeavesNothingButTheUsersOwnEdit) {
  AddTemplate("CH_ATLAIZ", "Atlaišana", "x");
  Hire();
  QWidget& card = OpenCard();
  Type(card, "VUDU", "0");
  user.Expect("Ir jāievada alga!");
  Dismiss([](QWidget& dialog) { Click(dialog, "ViewSpeedButton"); });

  EXPECT_EQ(CountRows("A_DOK"), 0);
  EXPECT_EQ(data_module.Parameters().Int("DOCNUMBER_START"), 57);
  EXPECT_TRUE(employees.IsEditing() && employees.IsNull("DAT_LIDZ"));
  EXPECT_EQ(TextOf(card, "VUDU"), "0,00");
}

TEST_F(Employment, OnlyACardThatNothingRefersToIsDeleted) {
  AddEvent(Hire(), EventKind::TimeSheet);
  Hire({.surname = "Kļūdaina"});
  OpenCard();
  user.Expect("DARBINIEKA KARTIŅAS LIKVIDĀCIJA!");
  user.Expect("KĻŪDA: Kartiņu likvidēt nevar !!!");
  DeleteCard();

  Click(Tools(), "LastSB");
  for (const Answer answer : {Answer::Cancel, Answer::Ok}) {
    EXPECT_EQ(CountRows("N_KADRI"), 2);
    user.Expect("DARBINIEKA KARTIŅAS LIKVIDĀCIJA!", answer);
    DeleteCard();
  }
  EXPECT_THAT(ColumnTexts("SELECT UZVARDS FROM N_KADRI"), ElementsAre("Bērziņa"));
  // The refused deletion left no trace in the log.
  EXPECT_THAT(AuditActions(), ElementsAre("Dzēš"));
}

}  // namespace
}  // namespace meldrux
