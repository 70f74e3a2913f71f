#include "registers/ui/launchers.h"
#include "support/payroll_fixture.h"

namespace meldrux {
namespace {

using testing::ElementsAre;
using Lists = PayrollTest;

TEST_F(Lists, EachStoresAndLogsWhatIsTypedUnderItsOwnRight) {
  const struct {
    ClassifierWindow* (*open)(QWidget*);
    Right right;
    const char* table;
    std::vector<std::pair<QString, QString>> typed;
    const char* note;
  } cases[] = {
      {CheckIzglForm,
       Right::Education,
       "N_IZGL",
       {{"IZGL_NOS", "Augstākā"}, {"IZGL_KODS", "A"}},
       "Izglītība: Augstākā; Kods: A"},
      {CheckSpecForm,
       Right::Specialities,
       "N_SPEC",
       {{"SPEC_NOS", "Jurists"}, {"SPEC_KODS", "26"}},
       "Specialitāte: Jurists; Kods: 26"},
      {CheckTautibasForm,
       Right::Nationalities,
       "N_TAUTIBA",
       {{"TAUT_NOS", "Lībietis"}},
       "Tautība: Lībietis"},
      {CheckPilsForm,
       Right::Citizenships,
       "N_PILS",
       {{"PILS_NOS", "Latvijas"}},
       "Pilsonība: Latvijas"},
      {CheckBankForm,
       Right::Banks,
       "N_BANK",
       {{"MFO", "Pirmā"}, {"SWIFT", "BANKLV2X"}},
       "Banka: Pirmā SWIFT: BANKLV2X"},
      {CheckKontiForm,
       Right::Accounts,
       "N_KONTI",
       {{"NosDBE", "Algas"}, {"KontsDBEdit", "5610"}},
       "Konta nos.: Algas; Konts: 5610"},
      {CheckIenVeidsForm,
       Right::IncomeKinds,
       "N_IEN_VEIDI",
       {{"KODS", "1001"}, {"NOSAUKUMS", "Darba alga"}, {"PIEZIMES", "Ik mēnesi"}},
       "Ien.veid.nos.: Darba alga; Kods: 1001"},
      {CheckISIBankas,
       Right::Company,
       "N_ISI_BANKAS",
       {{"KONTS", "LV80BANK0000435195001"}},
       "Konta numurs: LV80BANK0000435195001; Isbanka: 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    LogInWith({{c.right, "RN"}});
    ClassifierWindow& window = *c.open(nullptr);
    window.Show();  // The table is empty, so a new row has begun.
    for (const auto& [control, text] : c.typed) Type(window, control, text);
    Press(window, Qt::Key_F2);
    Snapshot(window);
    window.close();
    EXPECT_EQ(CountRows(c.table), 1);
    EXPECT_THAT(ColumnTexts("SELECT PIEZIMES FROM O_LOG WHERE BAZE = :t", {{"t", c.table}}),
                ElementsAre(c.note));
  }
}

TEST_F(Lists, ASupervisorsPasswordIsStoredButNeitherShownNorLogged) {
  ClassifierWindow& window = *CheckSupervisorForm(nullptr);
  window.Show();
  Type(window, "NAME", "Jānis Ozols");
  Type(window, "WEB_USERNAME", "janis");
  Type(window, "WEB_PASSWORD", "slepens");
  Press(window, Qt::Key_F2);
  Snapshot(window);
  EXPECT_EQ(RowOf("N_SUPERVISOR", 1).Text("WEB_PASSWORD"), "slepens");
  EXPECT_THAT(GridTexts(window, "SupervisorDBGrid"), ElementsAre("1|Jānis Ozols||janis|••••••"));
  EXPECT_NE(Find<QLineEdit>(window, "WEB_PASSWORD").displayText(), "slepens");
  EXPECT_THAT(ColumnTexts("SELECT PIEZIMES FROM O_LOG"),
              ElementsAre("Darba vadītājs: Jānis Ozols; Web lietotajs: janis; Epasts: "));
}

TEST_F(Lists, APieceworkItemNeedsAPayCodeAndStaysWhileItIsUsed) {
  ClassifierWindow& window = *CheckGabdarForm(nullptr);
  window.Show();
  Type(window, "NOS", "Kastes");
  Type(window, "CENA", "0.35");
  user.Expect("Lauks \"Šifrs\" ir jāaizpilda.");
  Press(window, Qt::Key_F2);
  Choose(window, "ISSIFRS", "Piemaksa");
  Choose(window, "PROC_VUDU", "Vienības neto cena");
  Press(window, Qt::Key_F2);
  Snapshot(window);
  EXPECT_THAT(GridTexts(window, "GabaldarbsDBGrid"), ElementsAre("1|Kastes|0,35||2"));

  AddPayLine(Hire(), {.code = "03", .amount = 35, .more = {{"ISGABDAR", 1}}});
  user.Expect("Dzēst ierakstu?", Answer::Yes);
  user.Expect("tas tiek izmantots");
  Press(window, Qt::Key_F8);
  EXPECT_EQ(CountRows("N_GABDAR"), 1);
}

}  // namespace
}  // namespace meldrux
