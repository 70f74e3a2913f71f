#include "platform/host/settings.h"
#include "app/main_form_fixture.h"
#include "app/users.h"
#include "platform/host/secrets.h"

namespace meldrux {
namespace {

using testing::ElementsAre;

constexpr char kMonthQuestion[] = "Vai tiešām vēlaties mainīt tekošo mēnesi?";
constexpr char kNotAlone[] = "Ar programmu strādā vēl kāds!";

QDate Day(int month, int day) { return {2024, month, day}; }

class SystemSettings : public MainFormTest {
 protected:
  void InSettings(std::function<void(QWidget&)> work) {
    Open("Sistēmas iestādīšana", "SysCon", std::move(work));
  }

  // What others see.
  static Row Stored(const QString& table) {
    Db().Rollback();
    return Db().SelectOne("SELECT * FROM " + table);
  }
};

TEST_F(SystemSettings, SavingWritesTheSwitchesAndClosingDropsThem) {
  const int account = AddRow("N_KONTI", {{"KONTS", "7210"}, {"KONTS_NOS", "Algas"}});
  InSettings([](QWidget& form) {
    Check(form, "MIN_VUDU_FIX");
    Click(form, "btClose");
  });
  Db().Execute("UPDATE N_PRM SET DOCNUMBER_START = 17");
  Db().Commit();

  InSettings([](QWidget& form) {
    Choose(form, "APMAKS_SV", "Neapmaksāt");
    EXPECT_EQ(TextOf(form, "DOCNUMBER_START"), "17");
    Type(form, "DOCNUMBER_START2", "40");
    Check(form, "ArhCheckBox");
    Choose(form, "IN_KRED", "7210");
    Choose(form, "cmbUSE_TLS", "Izmantot RequireTLS");
    Type(form, "SMTP", "pasts.ozols.lv");
    auto& pages = Find<QTabWidget>(form, "Sist_iestPageControl");
    for (int page = 0; page < pages.count(); ++page) {
      pages.setCurrentIndex(page);
      Snapshot(form, QString("SysCon_%1").arg(page));
    }
    Choose(form, "RadioGroup1", "Windows - ar bildi Meldrux 1");
    Click(form, "btSave");
  });

  const Row parameters = Stored("N_PRM");
  EXPECT_EQ(parameters.Int("MIN_VUDU_FIX"), 0);
  EXPECT_EQ(parameters.Int("APMAKS_SV"), 2);
  EXPECT_EQ(parameters.Int("DOCNUMBER_START2"), 40);
  EXPECT_EQ(parameters.Int("IN_KRED"), account);
  EXPECT_EQ(Stored("N_ISI").Int("USE_TLS"), 2);
  EXPECT_EQ(data_module.N_ISI.Text("SMTP"), "pasts.ozols.lv");
  EXPECT_EQ(RegReadInt("ArhFormStyle", "Arhivs"), 3);
  EXPECT_EQ(RegReadInt("IzmFormStyle", "Izm"), 0);
  EXPECT_TRUE(Find<SvgPicture>(main_form, "CoolBar1").IsPictureShown());
  Snapshot(main_form, "MainForm_picture");
}

TEST_F(SystemSettings, TheMailPasswordIsSealedAndSurvivesAWorkstationWithoutItsKey) {
  InSettings([](QWidget& form) {
    Type(form, "USER_PASSWORD", "pasta parole");
    EXPECT_FALSE(Find<QLineEdit>(form, "USER_PASSWORD").displayText().contains("parole"));
    Click(form, "btSave");
  });
  const QString sealed = Stored("N_ISI").Text("USER_PASSWORD");
  EXPECT_EQ(OpenSecret(sealed), "pasta parole");

  RegDeleteValue("secret_key");
  InSettings([](QWidget& form) {
    Type(form, "USER_ID", "anna");
    Click(form, "btSave");
  });
  EXPECT_EQ(Stored("N_ISI").Text("USER_ID"), "anna");
  EXPECT_EQ(Stored("N_ISI").Text("USER_PASSWORD"), sealed);
}

TEST_F(SystemSettings, AViewerCanNeitherSaveNorMoveTheMonthNorServiceTheData) {
  LogInWith({{Right::SystemSettings, "R"}});
  InSettings([](QWidget& form) {
    EXPECT_FALSE(Find(form, "btSave").isEnabled());
    Click(form, "NextSpeedButton");
    EXPECT_EQ(TextOf(form, "Tek_menStaticText"), "Marts, 2024 gads");
    for (const char* button : {"btAttirisana", "btDatuDakteris", "btNamesCheck", "btAtvieglCheck",
                               "btGram_iesn", "btSoc_uzn", "btApmaksDienas"}) {
      Click(form, button);  // A question would fail the test.
    }
  });
}

TEST_F(SystemSettings, EmployeesEventsAndRatesFollowTheMonth) {
  SetRates({{"SN_UZN", 24.09}});
  const int anna = Hire();
  Hire({.to = Day(3, 31)});
  Hire({.from = Day(4, 30)});
  AddPayLine(anna, {"01", 1000});
  AddRow("A_PPM_KARTE", {{"ISKADRI", anna}, {"DATUMS", Day(3, 1)}, {"VAC_DAYS_END", 12.5}});
  AddEvent(anna, 2, {{"DAT_S", Day(3, 25)}, {"DAT_B", Day(4, 5)}});
  AddEvent(anna, 1);
  const auto move = [&](const char* arrow) {
    user.Expect(kMonthQuestion, Answer::Yes);
    InSettings([&](QWidget& form) {
      Click(form, arrow);
      Click(form, "btSave");
    });
    Db().Rollback();
  };
  const QString statuses = "SELECT APR_STATUS FROM N_KADRI ORDER BY ISN";

  move("NextSpeedButton");
  EXPECT_EQ(OpenMonthEnd(), Day(4, 30));
  EXPECT_EQ(TextOf(main_form, "MonthPanel"), "Aprēķina mēnesis: Apr, 2024");
  EXPECT_THAT(ColumnTexts(statuses), ElementsAre("0", "-1", "0"));
  EXPECT_EQ(RowOf("N_KADRI", anna).Double("VAC_DAYS_START"), 12.5);
  EXPECT_THAT(ColumnTexts("SELECT DATUMS FROM A_IZM ORDER BY ISN"),
              ElementsAre("01.04.2024", "01.03.2024"));
  EXPECT_THAT(ColumnTexts("SELECT SN_UZN FROM A_ARCPRM WHERE MEN_S = '2024-04-01'"),
              ElementsAre("24,09"));
  EXPECT_EQ(ColumnTexts("SELECT PIEZIMES FROM O_LOG ORDER BY ISN").last(),
            "01.03.2024->01.04.2024");

  move("PriorSpeedButton");
  EXPECT_THAT(ColumnTexts(statuses), ElementsAre("1", "0", "-1"));
  EXPECT_EQ(RowOf("N_KADRI", anna).Double("SUMMA_IZM"), 1000);
}

TEST_F(SystemSettings, AMonthChangeThatIsCancelledRefusedOrFailsSavesNothing) {
  Db().ExecuteScript("ALTER TABLE O_LOG ADD CHECK (BAZE <> 'N_PRM')");
  InSettings([&](QWidget& form) {
    const auto expect_nothing_saved = [&] {
      Click(form, "btSave");
      EXPECT_TRUE(form.isVisible());
      Db().Commit();
      EXPECT_EQ(Stored("N_PRM").Int("PROP_MIN"), 0);
      EXPECT_EQ(Stored("N_PRM").Date("MEN_S"), Day(3, 1));
      EXPECT_EQ(OpenMonth(), Day(3, 1));
      EXPECT_EQ(CountRows("A_ARCPRM"), 1);
    };
    Check(form, "PROP_MIN");
    Click(form, "NextSpeedButton");
    user.Expect(kMonthQuestion, Answer::Cancel);
    expect_nothing_saved();

    user.Expect(kMonthQuestion, Answer::Yes);
    user.Expect("Datu bāzes kļūda");
    expect_nothing_saved();

    Database colleague;
    colleague.Connect(PayrollAddress(database_path));
    user.Expect(kMonthQuestion, Answer::Yes);
    user.Expect(kNotAlone);
    expect_nothing_saved();
    user.Expect(kNotAlone);
    Click(form, "NextSpeedButton");
    EXPECT_EQ(TextOf(form, "Tek_menStaticText"), "Aprīlis, 2024 gads");

    user.Expect(kMonthQuestion, Answer::No);
    Click(form, "btSave");
  });
  EXPECT_EQ(Stored("N_PRM").Int("PROP_MIN"), 1);
  EXPECT_EQ(OpenMonth(), Day(3, 1));
}

// The clean-up is confirmed by the user who is logged in: another user's name and password do not
// pass for his, and the audit row names him.
TEST_F(SystemSettings, TheCleanUpIsConfirmedByTheLoggedInUserAlone) {
  SaveUser(0, {.name = kAdministrator, .password = "a"});
  SaveUser(0, {.name = "ILZE", .password = "i"});
  SetRates({{"ISPASSWORD", "T"}});
  AddRow("N_DGR_TABELE", {{"ISDGR", 1}});
  LogInWith({{Right::SystemSettings, "R"}, {Right::DatabaseCleanUp, "R"}});
  InSettings([&](QWidget& form) {
    const auto clean = [&](const char* password, const char* next_box) {
      user.Expect("Veikt datu attīrīšanu?", Answer::Yes);
      user.Expect(next_box);
      WhenShown("PasswordForm", [&](QWidget& login) {
        EXPECT_FALSE(Find(login, "cbDatBazes").isEnabled());
        EXPECT_FALSE(Find(login, "UserEdit").isEnabled());
        EXPECT_EQ(TextOf(login, "UserEdit"), "ILZE");
        Type(login, "PasswordEdit", password);
        Click(login, "OkBitBtn");
      });
      Click(form, "btAttirisana");
      EXPECT_EQ(data_module.UserName, "ILZE");
      return CountRows("N_DGR_TABELE");
    };
    EXPECT_EQ(clean("a", "Nepareizi ievadīta parole!"), 1);
    EXPECT_EQ(clean("i", "DATU DZĒŠANA !!!!"), 0);
  });
  EXPECT_EQ(Db().SelectValue("SELECT PIEZIMES FROM O_LOG WHERE DARBIBA = 'Ielogojas'").toString(),
            "Veiksmīgi ielogojas lietotājs ILZE");
}

TEST_F(SystemSettings, EachServiceButtonCommitsItsWork) {
  const int anna = Hire(
      {.name = "ANNA", .more = {{"IESN_GRAM", Null()}, {"HAS_RISK", Null()}, {"ATV_APG", 250}}});
  AddPayLine(anna, {"01", 1000});
  AddClosedMonth(anna, Day(2, 1), {}, {{"NOSTR_DD", 19}, {"APM_DD", 0}});
  const struct {
    const char *button, *box, *table, *column, *value, *then = nullptr;
  } cases[] = {
      {"btDatuDakteris", "Veikt datu dakterēšanu?", "N_KADRI", "HAS_RISK", "0"},
      {"btGram_iesn", "Veikt automātisku datu aizpildīšanu?", "N_KADRI", "IESN_GRAM", "01.01.2020"},
      {"btSoc_uzn", "Veikt automātisku datu aizpildīšanu?", "N_KADRI", "SOC_UZN", "235,9"},
      {"btNamesCheck", "Veikt pārbaudi?", "N_KADRI", "VARDS", "Anna"},
      {"btAtvieglCheck", "Veikt pārbaudi?", "N_KADRI", "ATV_APG_KOPA", "250"},
      {"btApmaksDienas", "Visos noslēgtajos mēnešos", "A_ARC", "APM_DD", "19", "Viss kārtībā."}};
  InSettings([&](QWidget& form) {
    // Every closed month would change: "Nē" leaves them all.
    user.Expect("Visos noslēgtajos mēnešos", Answer::No);
    Click(form, "btApmaksDienas");
    EXPECT_EQ(Stored("A_ARC").Text("APM_DD"), "0");
    for (const auto& c : cases) {
      EXPECT_NE(Stored(c.table).Text(c.column), c.value) << c.button;
      user.Expect(c.box, Answer::Yes);
      if (c.then) user.Expect(c.then);
      Click(form, c.button);
      EXPECT_EQ(Stored(c.table).Text(c.column), c.value) << c.button;
    }
  });
}

}  // namespace
}  // namespace meldrux
