#include "events_fixture.h"
#include "personnel/ui/launchers.h"
#include "platform/formats/rtf.h"

namespace meldrux {
namespace {

using enum EventKind;
using testing::ElementsAre;
using testing::IsEmpty;
using Work = std::function<void(QWidget&)>;

void Save(QWidget& form) { Click(form, "OkBB"); }

class EventRegister : public EventsTest {
 protected:
  // Fills in a new event's form and saves it.
  void Add(EventKind kind, const QString& form_name, const Work& fill) const {
    WhenShown(form_name, [&](QWidget& form) {
      fill(form);
      Save(form);
    });
    Register().IzmNew(kind, anna);
  }

  static QStringList Listed() { return GridTexts(Register(), "IzmIndDBGrid"); }

  static QStringList Audit() {
    return ColumnTexts("SELECT TRIM(DARBIBA) FROM O_LOG WHERE BAZE = 'A_IZM' ORDER BY ISN");
  }
};

TEST_F(EventRegister, EachKindIsEnteredReopenedAndDeletedWithoutATrace) {
  UnitNamed("Cehs");
  Remove(Enter(Recall, {}));  // Leaves a saved time sheet.
  const QString days = Days(June(1), June(30));
  const auto days_from = [](const char* count) {
    return [count](QWidget& form) {
      Type(form, "Dat_sDBE", "17.06.2024");
      Type(form, "m_pMEdDays", count);
      Click(form, "DienasBitButton");
    };
  };
  const struct {
    EventKind kind;
    const char* form;
    Work fill;
  } cases[] = {
      {Payment, "IzmMaksForm",
       [](QWidget& form) {
         Choose(form, "cmbVeids", "No algas (%)");
         Choose(form, "SifrsLookupComboBox", "Prēmija");
         Choose(form, "cmbMenesis", "Maijs, 2024");
         Type(form, "SUMMA", "10");
       }},
      {Vacation, "IzmAtvalinajumsForm", days_from("14")},
      {SickLeave, "IzmSlimibasLapaForm", [](QWidget& form) { Click(form, "DienasBitButton"); }},
      {Deduction, "IzmIeturejumsForm", [](QWidget& form) { Choose(form, "VeidsLCB", "Avanss"); }},
      {Maintenance, "IzmAlimentiForm", [](QWidget& form) { Check(form, "ProcCB"); }},
      {Debt, "IzmParadsForm", [](QWidget& form) { Type(form, "SummaDBE", "12,5"); }},
      {Relief, "IzmAtlaidesForm", [](QWidget& form) { Check(form, "InvalDBCheckBox"); }},
      {BusinessTrip, "IzmKomandejumsForm", days_from("9")},
      {Posting, "IzmStrukturvienibasMaina",
       [](QWidget& form) { Choose(form, "DBLookupComboBox1", "Cehs"); }},
      {JustifiedAbsence, "IzmAttaisnotiKav",
       [](QWidget& form) { Choose(form, "VeidsCB", "Apmaksāta svētku diena "); }},
      {Recall, "IzmAtsauksanaNoAtval", [](QWidget&) {}},
      {PlannedTimeSheet, "IzmTabelesDati_planotaForm",
       [](QWidget& form) { Type(form, "Edit7", "7:30"); }},
      {EventKind::TimeSheet, "IzmTabelesDatiForm",
       [](QWidget& form) { Type(form, "Edit7", "7:30"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    // The month's one sheet would be opened again in place of a new one.
    if (c.kind == EventKind::TimeSheet) {
      Db().Execute("DELETE FROM A_IZM WHERE ISIM = :kind", {{"kind", c.kind}});
      Db().Commit();
    }
    const size_t before = Events(c.kind).size();
    Add(c.kind, c.form, [&](QWidget& form) {
      c.fill(form);
      Snapshot(form);
    });
    ASSERT_EQ(Events(c.kind).size(), before + 1);
    const QVariantList entered = Events(c.kind).back().Values();

    WhenShown(c.form, Save);
    Click(Register(), "LabotBB");
    EXPECT_EQ(Events(c.kind).back().Values(), entered);

    user.Expect("Vai vēlaties dzēst ierakstu ?", Answer::Yes);
    Press(Register(), Qt::Key_Delete);
    EXPECT_EQ(Events(c.kind).size(), before);
    EXPECT_EQ(Days(June(1), June(30)), days);
    EXPECT_THAT(Audit().last(4), ElementsAre("Pievieno", "Labo", "Izlabo", "Dzēš"));
  }
}

TEST_F(EventRegister, ListsTheCurrentEmployeesMonthAndRepeatsTheLastKind) {
  const int janis = Hire({.name = "Jānis", .surname = "Kalns"});
  AddEvent(anna, Vacation, {{"WEB_STATUS", 1}});
  AddEvent(anna, Payment,
           {{"WEB_STATUS", 3}, {"IZM_TEXT", "Prēmija"}, {"IZMAKSAS_DATUMS", July(5)}});
  AddEvent(anna, Payment, {{"DATUMS", QDate(2024, 5, 1)}});
  TIzmForm& window = Register();
  EXPECT_THAT(Listed(), ElementsAre("Maksājums|Prēmija; Web statuss: Apstiprināts;|05.07.2024"));
  Snapshot(window);

  Press(window, Qt::Key_PageDown);
  EXPECT_EQ(window.windowTitle(), "Izmaiņas - Jānis Kalns");
  WhenShown("IzmAtlaidesForm", [](QWidget& form) {
    Type(form, "Apg_skDBEdit", "2");
    Press(form, Qt::Key_Return);
  });
  Trigger(window, "Atvieglojumi");
  EXPECT_EQ(Find(window, "JaunsBB").toolTip(), "Jauns - Atvieglojumi");
  WhenShown("IzmAtlaidesForm", [](QWidget& form) { Press(form, Qt::Key_Escape); });
  Click(window, "JaunsBB");
  EXPECT_THAT(Listed(), ElementsAre("Atvieglojumi|2 apgādājamie. [01.06.2024-30.06.2024]|"));

  EXPECT_FALSE(window.IzmDelete(AddEvent(janis, 51)));
}

TEST_F(EventRegister, StandsBesideTheEmployeeList) {
  Enter(Maintenance, {{"SUMMA", 120}});
  Window& list = *CheckKadriForm(nullptr);
  list.Show();
  Click(list, "IzmSB");
  QWidget* window = ShownWindow("IzmForm");
  ASSERT_TRUE(window);
  EXPECT_THAT(GridTexts(*window, "IzmIndDBGrid"),
              ElementsAre("Uzturlīdzekļi/Izpildraksti|Uzturlīdzekļi: 120,00 EUR|"));
  Press(*window, Qt::Key_Escape);
  EXPECT_FALSE(Find<QAbstractButton>(list, "IzmSB").isChecked());
}

TEST_F(EventRegister, RightsGuardEveryChange) {
  const int stored = Enter(Relief, {{"KODS", 2}});
  TIzmForm& window = Register();
  LogInWith({});
  window.IzmNew(Vacation, anna);
  window.IzmEdit(stored, anna);

  LogInWith({{Right::Events, "RN"}});
  EXPECT_FALSE(window.IzmDelete(stored));
  WhenShown("IzmAtvalinajumsForm", [](QWidget& form) {
    Type(form, "m_pMEdDays", "5");
    static_cast<QDialog&>(form).accept();
  });
  window.IzmNew(Vacation, anna);
  WhenShown("IzmAtlaidesForm", [](QWidget& form) {
    EXPECT_EQ(TextOf(form, "Apg_skDBEdit"), "2");
    EXPECT_FALSE(Find(form, "Apg_skDBEdit").isEnabled());
  });
  window.IzmEdit(stored, anna);
  EXPECT_EQ(CountRows("A_IZM"), 1);
  EXPECT_THAT(Audit(), ElementsAre("Pievieno"));
}

TEST_F(EventRegister, AFailedSaveLeavesNothingAndKeepsWhatWasTyped) {
  Db().ExecuteScript("ALTER TABLE A_IZM ADD CONSTRAINT NO_JULY CHECK (DATUMS < '2024-07-01');");
  Add(Vacation, "IzmAtvalinajumsForm", [&](QWidget& form) {
    user.Expect("Nav ievadīts dienu skaits!");
    Save(form);
    EXPECT_EQ(form.focusWidget()->objectName(), "m_pMEdDays");

    Type(form, "Dat_sDBE", "17.06.2024");
    Type(form, "m_pMEdDays", "14");
    user.Expect("");
    Save(form);
    EXPECT_EQ(CountRows("A_IZM"), 0);
    EXPECT_THAT(Audit(), IsEmpty());
    EXPECT_EQ(TextOf(form, "Dat_sDBE"), "17.06.2024");
    Type(form, "m_pMEdDays", "5");
  });
  EXPECT_EQ(Days(June(20), June(25)), "AT AT BR SV SV 8");
  EXPECT_EQ(Events(Vacation).size(), 1u);
}

TEST_F(EventRegister, PaymentsStartLikeTheLastOne) {
  AddRow("N_GABDAR", {{"NOS", "Kastes"}, {"ISSIFRS", PayCodeKey("03")}, {"CENA", 1.5}});
  Add(Payment, "IzmMaksForm", [&](QWidget& form) {
    // The first payment of all is a plain amount.
    EXPECT_EQ(TextOf(form, "cmbVeids"), "Summa (EUR)");
    Choose(form, "cmbVeids", "Gabaldarbs");
    Type(form, "SkaitsDBEdit", "12");
    user.Expect("Nav norādīts gabaldarba veids!");
    Save(form);
    Choose(form, "GabdarDBLookupComboBox", "Kastes");
    Snapshot(form, "IzmMaksForm-piecework");
    for (int stop = 0; stop < 12 && form.focusWidget()->objectName() != "Dat_sDBE"; ++stop) {
      Press(form, Qt::Key_Tab);
    }
    EXPECT_EQ(form.focusWidget()->objectName(), "Dat_sDBE");
  });
  const Row boxes = Events(Payment)[0];
  EXPECT_EQ(boxes.Text("IZM_TEXT"), "Gabaldarbs: Kastes (12) [01.06.2024-30.06.2024]");
  EXPECT_EQ(boxes.Double("SUMMA"), 18);
  EXPECT_EQ(boxes.Int("KODS"), PayCodeKey("03"));
  EXPECT_EQ(boxes.Int("SUMMA3"), UnitNamed("Administrācija"));

  Add(Payment, "IzmMaksForm", [](QWidget& form) {
    EXPECT_EQ(TextOf(form, "GabdarDBLookupComboBox"), "Kastes");
    Type(form, "SkaitsDBEdit", "3");
    Check(form, "cbAsHours");
  });
  WhenShown("IzmMaksForm", Save);
  Register().IzmEdit(boxes.Int("ISN"), anna);
  EXPECT_FALSE(Events(Payment)[0].Flag("YESNO"));

  Add(Payment, "IzmMaksForm", [&](QWidget& form) {
    Choose(form, "cmbVeids", "Summa (EUR)");
    Choose(form, "cmbMenesis", "Jūnijs, 2021");
    Type(form, "edDays", "3");
    Type(form, "FindKODS", "xx");
    user.Expect("Maksājumu veidu šādu šifru neatradu!!!!");
    Press(form, Qt::Key_Return);
    Type(form, "FindKODS", "pm");
    Press(form, Qt::Key_Return);
  });
  const Row sum = Events(Payment)[2];
  EXPECT_EQ(sum.Int("KODS"), PayCodeKey("PM"));
  EXPECT_EQ(sum.Int("KODS1"), -36);
  EXPECT_EQ(sum.Int("KODS3"), -1);
  EXPECT_EQ(sum.Double("SUMMA5"), 24);

  DestroyWindows();
  WhenShown("IzmMaksForm", [](QWidget& form) {
    EXPECT_EQ(TextOf(form, "cmbVeids"), "Summa (EUR)");
    EXPECT_EQ(TextOf(form, "SifrsLookupComboBox"), "Prēmija");
  });
  Register().IzmNew(Payment, anna);
}

TEST_F(EventRegister, DependantsAndOwnReliefsExcludeEachOther) {
  Add(Relief, "IzmAtlaidesForm", [](QWidget& form) {
    Type(form, "Apg_skDBEdit", "3");
    Check(form, "InvalDBCheckBox");
    EXPECT_EQ(TextOf(form, "Apg_skDBEdit"), "");
    EXPECT_EQ(TextOf(form, "InvGrupasDBComboBox"), "1");
    Check(form, "pol_reprDBCB");
    EXPECT_FALSE(Find(form, "InvGrupasDBComboBox").isVisible());
    Check(form, "DBIenakumaNodoklis");
    Type(form, "Apg_skDBEdit", "2");
  });
  EXPECT_EQ(Events(Relief)[0].Text("IZM_TEXT"),
            "2 apgādājamie; IIN 23% likmes piemērošana. [01.06.2024-30.06.2024]");
}

TEST_F(EventRegister, DaysPanelGivesTheSplitTheEarningsAndTheWorkingYear) {
  for (int month = 1; month <= 6; ++month) {
    AddClosedMonth(anna, June(1).addMonths(-month), {{.code = "01", .amount = 1000, .days = 20}});
  }
  SetRates({{"AUTO_VAC_PERIOD", 1}});
  ChangeRow("N_KADRI", anna,
            {{"VAC_PERIOD_FROM", QDate(2023, 4, 10)}, {"VAC_PERIOD_TO", QDate(2024, 4, 9)}});
  const auto two_months = ElementsAre("Jūnijs|14|9", "Jūlijs|2|2");
  Add(Vacation, "IzmAtvalinajumsForm", [&](QWidget& form) {
    Type(form, "Dat_sDBE", "17.06.2024");
    Type(form, "m_pMEdDays", "7");
    Click(form, "DienasBitButton");
    Type(form, "m_pMEdDays", "14");
    Choose(form, "IzmaksatComboBox", "Pa mēnešiem");
    EXPECT_FALSE(Find(form, "DienasPanel").isVisible());
    Click(form, "DienasBitButton");
    EXPECT_THAT(GridTexts(form, "SummasSG"), two_months);
  });
  const Row vacation = Events(Vacation)[0];
  EXPECT_EQ(vacation.Double("SUMMA"), 50);
  EXPECT_EQ(vacation.Date("DAT_1"), QDate(2024, 4, 10));
  EXPECT_EQ(vacation.Date("DAT_3"), QDate(1900, 1, 1));
  EXPECT_EQ(DataUnitXE().KadriQuery.Date("VAC_PERIOD_TO"), QDate(2025, 4, 9));

  WhenShown("IzmAtvalinajumsForm", [&](QWidget& form) {
    Click(form, "DienasBitButton");
    EXPECT_THAT(GridTexts(form, "SummasSG"), two_months);
  });
  Click(Register(), "LabotBB");
}

TEST_F(EventRegister, AVacationIsLengthenedThenCutByARecallAndASickLeave) {
  const auto period_of = [](const char* from, const char* to) {
    return [=](QWidget& form) {
      const QString suffix = form.objectName() == "IzmSlimibasLapaForm" ? "DBE" : "DTP";
      Type(form, "Dat_s" + suffix, from);
      Type(form, "Dat_b" + suffix, to);
    };
  };
  const auto vacations = [&] {
    QStringList texts;
    for (const Row& row : Events(Vacation)) texts << EventPeriodText(row);
    return texts;
  };

  Add(Vacation, "IzmAtvalinajumsForm", [](QWidget& form) {
    Type(form, "Dat_sDBE", "17.06.2024");
    Type(form, "m_pMEdDays", "14");
  });
  EXPECT_THAT(vacations(), ElementsAre("17.06.2024-02.07.2024"));
  const Rows sheets = Events(EventKind::TimeSheet);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].Int("KODS1"), 10);
  EXPECT_EQ(sheets[0].Double("SUMMA1"), 80);
  EXPECT_EQ(sheets[1].Date("DAT_S"), July(1));

  Add(Recall, "IzmAtsauksanaNoAtval", period_of("19.06.2024", "20.06.2024"));
  EXPECT_THAT(vacations(), ElementsAre("17.06.2024-18.06.2024", "21.06.2024-02.07.2024"));

  Add(SickLeave, "IzmSlimibasLapaForm", period_of("26.06.2024", "27.06.2024"));
  const auto cut =
      ElementsAre("17.06.2024-18.06.2024", "21.06.2024-25.06.2024", "28.06.2024-02.07.2024");
  EXPECT_THAT(vacations(), cut);
  EXPECT_EQ(Days(June(17), June(28)), "AT AT 8 8 AT BR SV SV AT SL SL AT");

  WhenShown("IzmAtvalinajumsForm", Save);
  Register().IzmEdit(Events(Vacation)[1].Int("ISN"), anna);
  EXPECT_THAT(vacations(), cut);
  EXPECT_EQ(Days(June(25), June(28)), "AT SL SL AT");
}

TEST_F(EventRegister, CompensationTakesTheUnusedDaysOnlyWhenChosen) {
  ChangeRow("N_KADRI", anna, {{"VAC_DAYS_END", 12}});
  Add(Vacation, "IzmAtvalinajumsForm", [](QWidget& form) {
    Choose(form, "VeidsCB", "Kompensācija par neizmantoto atvaļinājumu");
    EXPECT_EQ(TextOf(form, "PapildDienasDBE"), "12");
    Type(form, "PapildDienasDBE", "5");
  });
  WhenShown("IzmAtvalinajumsForm", Save);
  Click(Register(), "LabotBB");
  EXPECT_EQ(Events(Vacation)[0].Int("KODS"), 5);
  EXPECT_THAT(Events(EventKind::TimeSheet), IsEmpty());
}

TEST_F(EventRegister, ACompensationOfNoDaysIsRefusedUntilItHasThem) {
  // Before the month is calculated the card has no unused days to propose.
  Add(Vacation, "IzmAtvalinajumsForm", [&](QWidget& form) {
    Choose(form, "VeidsCB", "Kompensācija par neizmantoto atvaļinājumu");
    Check(form, "JauDBCheckBox");
    user.Expect(
        "Nav ievadīts kompensējamo dienu skaits! Vispirms aprēķiniet mēnesi vai ievadiet dienas.");
    Save(form);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.focusWidget()->objectName(), "PapildDienasDBE");
    EXPECT_EQ(TextOf(form, "VeidsCB"), "Kompensācija par neizmantoto atvaļinājumu");
    EXPECT_TRUE(Find<QCheckBox>(form, "JauDBCheckBox").isChecked());
    EXPECT_EQ(CountRows("A_IZM"), 0);
    Snapshot(form, "IzmAtvalinajumsForm-compensation");
    Type(form, "PapildDienasDBE", "15");
  });
  const Rows saved = Events(Vacation);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].Double("KODS"), 15);
  EXPECT_TRUE(saved[0].Flag("YESNO"));
}

TEST_F(EventRegister, DocumentFollowsTheSavedEventAndItsFailureDoesNotUndoIt) {
  const int kind = AddRow("A_DOK_VEIDS", {{"NOSAUKUMS", "Rīkojumi"}, {"CH_ATVAL", 1}});
  AddRow("N_PAVELE", {{"PAV_VEIDS", kind},
                      {"PAV_NOS", "Rīkojums"},
                      {"PAV_TEXT", QByteArray(R"({\rtf1 Dienas: \{ATVAL_DIENAS\}\par})")}});
  const auto with_order = [](const char* days) {
    return [days](QWidget& form) {
      Type(form, "m_pMEdDays", days);
      Click(form, "DokBitButton");
      Type(form, "Dok_nrEdit", "7-p");
      Snapshot(form, "IzmAtvalinajumsForm-document");
    };
  };
  Add(Vacation, "IzmAtvalinajumsForm", with_order("7"));
  WhenShown("IzmAtvalinajumsForm", [](QWidget& form) {
    EXPECT_EQ(TextOf(form, "Dok_nrEdit"), "7-p");
    Type(form, "m_pMEdDays", "14");
    Save(form);
  });
  Click(Register(), "LabotBB");
  const Row order = Db().SelectOne("SELECT * FROM A_DOK");
  EXPECT_EQ(order.Date("DOK_DAT_LIDZ"), June(14));
  EXPECT_EQ(RtfPlainText(order.Bytes("DOK_TEXT")).trimmed(), "Dienas: 10");

  user.Expect("ir jau pievienots!");
  Add(Vacation, "IzmAtvalinajumsForm", with_order("14"));
  EXPECT_EQ(Events(Vacation).size(), 2u);
  EXPECT_EQ(CountRows("A_DOK"), 1);
}

}  // namespace
}  // namespace meldrux
