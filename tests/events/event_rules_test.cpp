#include "events/absence_split.h"
#include "events/money_events.h"
#include "events_fixture.h"

namespace meldrux {
namespace {

using enum EventKind;
using testing::ElementsAre;
using testing::HasSubstr;

class EventRules : public EventsTest {
 protected:
  int TakeVacation(QDate from, int days, VacationKind kind = VacationKind::Annual,
                   Params more = {}) {
    more.insert(more.end(), {{"KODS1", kind}, {"DAT_S", from}, {"TXT2", days}});
    return Enter(Vacation, more);
  }
  int EnterPeriod(EventKind kind, QDate from, QDate to, Params more = {}) {
    more.insert(more.end(), {{"DAT_S", from}, {"DAT_B", to}});
    return Enter(kind, more);
  }

  // "17.06-18.06 2": the period and the day count.
  QStringList Vacations() const {
    QStringList texts;
    for (const Row& row : Events(Vacation)) {
      texts << row.Date("DAT_S").toString("dd.MM-") + row.Date("DAT_B").toString("dd.MM ") +
                   row.Text("TXT2");
    }
    return texts;
  }

  QString WorkingYear() const {
    const Row card = RowOf("N_KADRI", anna);
    return card.Text("VAC_PERIOD_FROM") + "-" + card.Text("VAC_PERIOD_TO");
  }
  void SetWorkingYear(QDate from, QDate to) const {
    ChangeRow("N_KADRI", anna, {{"VAC_PERIOD_FROM", from}, {"VAC_PERIOD_TO", to}});
  }

  static int WorkedDays(const Row& event, const char* snapshot) {
    return CountWorkedDays(DayString(event.Text(snapshot)));
  }
};

TEST_F(EventRules, DescribeEachKind) {
  const QString june = " [01.06.2024-30.06.2024]";
  const int bonus = PayCodeKey("PM");
  const struct {
    EventKind kind;
    Params values;
    QString text;
  } cases[] = {
      {Payment,
       {{"KODS2", 5}, {"KODS", bonus}, {"SUMMA", 100}},
       "Fiksēta summa (EUR): Prēmija (100 EUR)" + june},
      {Payment,
       {{"KODS2", 1}, {"KODS", bonus}, {"SUMMA", 7.5}},
       "No algas (%): Prēmija (7,5 %)" + june},
      {Deduction,
       {{"KODS", PayCodeKey("AV")}, {"SUMMA", 20}, {"YESNO", true}},
       "Avanss: 20%" + june},
      {Maintenance, {{"SUMMA", 25}, {"YESNO", true}}, "Uzturlīdzekļi: 25,00 %"},
      {Maintenance, {{"KODS", 1}}, "Citi izpildraksti: 0,00 EUR"},
      {Relief, {}, "." + june},
      {Relief, {{"KODS", 1}, {"IZM_TEXT", "Jānis Bērziņš"}}, "Jānis Bērziņš"},
      {Relief, {{"KODS", 1}, {"IZM_TEXT", "1 apgādājamie. [x]"}}, "1 apgādājamie." + june},
      {Relief,
       {{"YESNO1", true}, {"YESNO2", true}, {"YESNO3", true}, {"YESNO4", true}, {"NEAPL_MIN", 500}},
       "Invalīds; Saņem pensiju; Nacionālās pretošanās kustības dalībnieks; Neapliekamais "
       "minimums: "
       "500,00 E"},
      {SickLeave,
       {{"DAT_3", kPaidMonthByMonth}, {"YESNO", true}},
       "Darba nespējas lapa A:  01.06.2024-30.06.2024, izmaksāt Pa mēnešiem (jau izmaksāts)"},
      {BusinessTrip,
       {{"TXT2", 3}, {"KODS", 2}, {"YESNO1", true}},
       "Komandējums:  01.06.2024-03.06.2024 + 2 pap.d., netiek apm."},
      {Vacation,
       {{"KODS1", 6}, {"TXT2", 10}, {"YESNO", true}},
       "Bērna kopšana - tēvam 10 dienas:  01.06.2024-10.06.2024, jau izmaks."},
      {JustifiedAbsence, {{"KODS1", 41}}, "Attaisnots kavējums: \"Donoru diena \"." + june},
      {Posting, {{"KODS", UnitNamed("Cehs")}}, "Nosūtīšana uz struktūrvienību: \"Cehs\"." + june},
      {Recall, {}, "Atsaukšana no atvaļinājuma:" + june},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RowOf("A_IZM", Enter(c.kind, c.values)).Text("IZM_TEXT"), c.text);
  }
}

TEST_F(EventRules, RefuseWhatCannotBePaidAndWriteNothing) {
  EnterPeriod(Posting, June(1), June(10));
  const int rows = CountRows("A_IZM");
  const int logged = CountRows("O_LOG");
  ChangeRow("N_KADRI", anna,
            {{"ISDGR", AddRow("N_DGR", {{"DGR_NOS", "Bez darba dienām"}, {"ISN", 9}})}});
  const struct {
    EventKind kind;
    Params values;
    const char* message;
  } cases[] = {
      {Payment, {}, "Nav norādīts maksājuma veids!"},
      {Payment, {{"KODS2", 0}, {"KODS", -1}}, "Nav norādīts summas šifrs!"},
      {Payment, {{"KODS2", 3}, {"KODS3", 0}}, "Nav norādīts gabaldarba veids!"},
      {Vacation, {}, "Nav ievadīts dienu skaits!"},
      {Vacation, {{"TXT2", 5}, {"KODS", 2}}, "nepietiek darba dienu"},
      {Vacation,
       {{"KODS1", VacationKind::Compensation}},
       "Nav ievadīts kompensējamo dienu skaits!"},
      {BusinessTrip, {{"TXT2", "0"}}, "Nav ievadīts dienu skaits!"},
      {Posting, {{"DAT_S", June(10)}}, "Šajā periodā jau ir nosūtīšana"},
      {Posting, {{"DAT_S", July(1)}}, "Beigu datumam jābūt lielākam"},
      {Recall, {{"DAT_S", July(1)}}, "Beigu datumam jābūt lielākam"},
      {SickLeave, {{"DAT_S", June(25)}, {"DAT_B", June(15)}}, "Beigu datumam jābūt lielākam"},
      {Payment,
       {{"KODS1", 0}, {"KODS2", 0}, {"KODS", PayCodeKey("PM")}, {"DAT_S", July(1)}},
       "Beigu datumam jābūt lielākam"},
      {Vacation,
       {{"DAT_S", July(1)}, {"TXT2", 5}, {"DAT_1", June(1)}, {"DAT_2", QDate(2024, 1, 1)}},
       "Beigu datumam jābūt lielākam"},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(ErrorOf([&] { Enter(c.kind, c.values); }).toStdString(), HasSubstr(c.message));
  }
  EXPECT_EQ(CountRows("A_IZM"), rows);
  EXPECT_EQ(CountRows("O_LOG"), logged);
}

TEST_F(EventRules, APaidPublicHolidayIsEightHoursOfItsDay) {
  const int holiday =
      Enter(JustifiedAbsence,
            {{"KODS1", VacationKind::PaidHoliday}, {"DAT_S", June(23)}, {"DAT_B", June(24)}});
  EXPECT_EQ(Days(June(22), June(25)), "BR 8 8 8");
  EXPECT_EQ(GetKadriTabele(anna).days.Code(24), HolidayWorkCode(8));
  Remove(holiday);
  EXPECT_EQ(Days(June(22), June(25)), "BR SV SV 8");
}

TEST_F(EventRules, PaymentIsNonTaxableOnlyWhileItsCodeIs) {
  ChangeRow("N_SIFRS", PayCodeKey("12"), {{"NEAPL_IEN", true}});
  const int key = Enter(Payment, {{"KODS2", 0}, {"KODS", PayCodeKey("12")}});
  EXPECT_EQ(RowOf("A_IZM", key).Text("YESNO1"), "T");
  Change(key, {{"KODS", PayCodeKey("PM")}});
  EXPECT_EQ(RowOf("A_IZM", key).Text("YESNO1"), "F");
}

TEST_F(EventRules, VacationIsLengthenedThenCutByRecallAndSickLeave) {
  const int key = TakeVacation(June(17), 14);
  EXPECT_THAT(Vacations(), ElementsAre("17.06-02.07 14"));
  const Rows sheets = Events(EventKind::TimeSheet);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].Int("KODS1"), 10);
  EXPECT_EQ(sheets[0].Double("SUMMA1"), 80);
  EXPECT_EQ(Days(July(1), July(3)), "AT AT 8");

  ChangeRow("A_IZM", key, {{"IGNORE", 1}, {"SUMMA", 48}});
  EnterPeriod(Recall, June(19), June(20));
  EXPECT_THAT(Vacations(), ElementsAre("17.06-18.06 2", "21.06-02.07 12"));
  const Row first = Events(Vacation)[0];
  EXPECT_EQ(first.Text("IZM_TEXT"), "Kārtējais atvaļinājums:  17.06.2024-18.06.2024");
  EXPECT_EQ(first.Int("IGNORE"), 1);
  EXPECT_EQ(first.Double("SUMMA"), 48);

  const int sheet = EnterPeriod(SickLeave, June(26), June(27));
  const auto cut = ElementsAre("17.06-18.06 2", "21.06-25.06 5", "28.06-02.07 5");
  EXPECT_THAT(Vacations(), cut);
  EXPECT_EQ(Days(June(17), June(28)), "AT AT 8 8 AT BR SV SV AT SL SL AT");

  Change(Events(Vacation)[1].Int("ISN"), {});
  Remove(sheet);
  EXPECT_THAT(Vacations(), cut);
  EXPECT_EQ(Days(June(25), June(28)), "AT 8 8 AT");
}

TEST_F(EventRules, AdditionalDaysAreWorkingDaysWithinTheEmployment) {
  const int key = TakeVacation(July(1), 10, VacationKind::Annual, {{"KODS", 3}});
  EXPECT_THAT(Vacations(), ElementsAre("01.07-15.07 10"));
  ChangeRow("N_KADRI", anna, {{"DAT_LIDZ", July(12)}});
  Change(key, {{"KODS", 4}});
  EXPECT_THAT(Vacations(), ElementsAre("01.07-12.07 10"));
}

TEST_F(EventRules, CutsEveryVacationThatItMayTouch) {
  const struct {
    const char* what;
    EventKind cutter;
    Period days;
    QStringList left;
  } cases[] = {
      {"end and start", SickLeave, {June(6), June(11)}, {"03.06-05.06 3", "12.06-14.06 3"}},
      {"wholly inside", SickLeave, {June(1), June(9)}, {"10.06-14.06 5"}},
      {"no working day shared", SickLeave, {June(8), June(9)}, {"03.06-09.06 7", "10.06-14.06 5"}},
      {"annual only", Recall, {June(3), June(14)}, {"10.06-14.06 5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    anna = Hire();
    TakeVacation(June(3), 7);
    TakeVacation(June(10), 5, VacationKind::Study);
    const int compensation = Enter(Vacation, {{"KODS1", VacationKind::Compensation}, {"KODS", 3}});
    EnterPeriod(c.cutter, c.days.from, c.days.to);
    EXPECT_EQ(EventPeriod(RowOf("A_IZM", compensation)), WholeMonth(June(1)));
    EXPECT_EQ(Vacations().mid(1), c.left);
  }
}

TEST_F(EventRules, SnapshotFollowsTheMonthsOfTheAbsence) {
  // June has 19 working days, July 23 and August 22.
  const int key = TakeVacation(June(27), 2);
  EXPECT_EQ(WorkedDays(RowOf("A_IZM", key), "TXT1"), 19);
  EXPECT_EQ(RowOf("A_IZM", key).Text("TXT1_MEN2"), "");

  Change(key, {{"TXT2", 10}});
  EXPECT_EQ(WorkedDays(RowOf("A_IZM", key), "TXT1"), 19);
  EXPECT_EQ(WorkedDays(RowOf("A_IZM", key), "TXT1_MEN2"), 23);

  EnterPeriod(Recall, June(28), July(1));
  EXPECT_THAT(Vacations(), ElementsAre("27.06-27.06 1", "02.07-06.07 5"));
  EXPECT_EQ(WorkedDays(RowOf("A_IZM", key), "TXT1"), 23);

  const Row later =
      RowOf("A_IZM", EnterPeriod(JustifiedAbsence, {2024, 8, 5}, {2024, 8, 5}, {{"KODS1", 41}}));
  EXPECT_EQ(WorkedDays(later, "TXT1"), 22);
  EXPECT_NE(RowOf("A_IZM", Enter(BusinessTrip, {{"TXT2", 2}})).Text("TXT1_MEN2"), "");
}

TEST_F(EventRules, FreedDaysReturnToThePlanOrToAnotherAbsence) {
  anna = Hire({.from = June(4)});
  TakeVacation(June(6), 2);
  const int trip = Enter(BusinessTrip, {{"DAT_S", June(3)}, {"TXT2", 8}});
  EXPECT_EQ(Days(June(3), June(11)), "KM KM KM KM KM KM KM KM 8");
  Change(trip, {{"TXT2", 2}});
  EXPECT_EQ(Days(June(3), June(11)), "KM KM 8 AT AT BR BR 8 8");
  Remove(trip);
  EXPECT_EQ(Days(June(3), June(7)), " 8 8 AT AT");
}

TEST_F(EventRules, PostedDaysFollowTheOtherUnitUntilThePostingGoes) {
  const int unit = UnitNamed("Cehs");
  ChangeRow("N_STRV", unit, {{"IZMANTOT_DARBA_LAIKU", 1}});  // With no working day.
  TakeVacation(June(4), 1);
  const int posting = EnterPeriod(Posting, June(3), June(6), {{"KODS", unit}});
  EXPECT_EQ(Days(June(3), June(7)), "BR AT BR BR 8");
  Change(posting, {{"DAT_B", June(5)}});
  EXPECT_EQ(Days(June(3), June(7)), "BR AT BR 8 8");
  Remove(posting);
  EXPECT_EQ(Days(June(3), June(7)), "8 AT 8 8 8");
}

TEST_F(EventRules, WorkingYearRollsAndShifts) {
  Remove(TakeVacation(June(3), 5, VacationKind::Unpaid));
  TakeVacation(June(3), 1);
  EXPECT_EQ(WorkingYear(), "-");

  SetWorkingYear({2022, 4, 10}, {2023, 4, 9});
  TakeVacation(June(4), 1);
  EXPECT_EQ(WorkingYear(), "10.04.2024-09.04.2025");

  const int unpaid = TakeVacation(June(10), 10, VacationKind::Unpaid);
  Change(unpaid, {});
  EXPECT_EQ(WorkingYear(), "20.04.2024-19.04.2025");
  Change(unpaid, {{"TXT2", 4}});
  Remove(Enter(Payment, {{"KODS1", 3}, {"KODS2", 0}, {"KODS", PayCodeKey("PM")}}));
  EXPECT_EQ(WorkingYear(), "14.04.2024-13.04.2025");
  Remove(unpaid);
  EXPECT_EQ(WorkingYear(), "10.04.2024-09.04.2025");

  // A sick leave that cuts two days out of an unpaid leave gives them back.
  TakeVacation(June(10), 10, VacationKind::Unpaid);
  Remove(EnterPeriod(SickLeave, June(12), June(13)));
  EXPECT_EQ(WorkingYear(), "18.04.2024-17.04.2025");
  for (const Row& part : Events(Vacation)) {
    if (part.As<VacationKind>("KODS1") == VacationKind::Unpaid) Remove(part.Int("ISN"));
  }
  EXPECT_EQ(WorkingYear(), "10.04.2024-09.04.2025");
}

TEST_F(EventRules, SplitAbsencesOverMonths) {
  const auto split = [&](EventKind kind, const Params& values, AbsenceParts (*rule)(EventRow&)) {
    EventRow event;
    event.Start(kind, anna);
    event.Set(values);
    return rule(event);
  };
  // The holidays fall among the additional days, which are working days: the panel ends where
  // the save does, on the 28th.
  EventRow vacation;
  vacation.Start(Vacation, anna);
  vacation.Set({{"DAT_S", June(17)}, {"TXT2", 5}, {"KODS", 4}});
  EXPECT_EQ(SplitVacationDays(vacation), (AbsenceParts{{June(1), 12, 9}}));
  SaveEvent(vacation);
  EXPECT_EQ(Events(Vacation).back().Date("DAT_B"), June(28));
  EXPECT_EQ(split(BusinessTrip, {{"DAT_S", June(30)}, {"TXT2", 5}, {"KODS", 2}}, SplitTripDays),
            (AbsenceParts{{June(1), 1, 1}, {July(1), 4, 6}}));
  // The employer's ten calendar days hold eight working days.
  EXPECT_EQ(split(SickLeave, {{"DAT_S", July(1)}, {"DAT_B", July(20)}}, SplitSickDays),
            (AbsenceParts{{July(1), 20, 8}}));

  ChangeRow("N_DGR", 1, {{"ATV_VEIDS", 1}});
  EXPECT_EQ(split(Vacation, {{"KODS1", 1}, {"DAT_B", July(28)}}, SplitVacationDays),
            (AbsenceParts{{June(1), 30, 20}, {July(1), 28, 20}}));
  user.Expect("Nekorekti dati..");
  EXPECT_TRUE(split(Vacation, {{"KODS1", 1}, {"DAT_S", July(28)}}, SplitVacationDays).empty());
}

}  // namespace
}  // namespace meldrux
