#include <QApplication>

#include "events/time_sheet_checks.h"
#include "events/time_sheet_entry.h"
#include "events_fixture.h"

namespace meldrux {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr char kSimple[] = "IzmTabelesDatiForm";
constexpr char kDetailed[] = "IzmTabelesDati_izverstaForm";
constexpr char kPlanned[] = "IzmTabelesDati_planotaForm";

// June starts on a Saturday.
QString CellOf(int day) { return QString("Edit%1").arg(day + 4); }
QString InBoxOf(int day, const QString& control) { return control + QString::number(day + 5); }

QString Totals(QWidget& form) {
  QStringList texts;
  for (const char* box : {"DdPecGrDBE", "StPecGrDBE", "DdJaaprDBE", "StJaaprDBE", "Summa3DBEdit"}) {
    texts << TextOf(form, box);
  }
  return texts.join(u' ');
}

class TimeSheetFormTest : public EventsTest {
 protected:
  void New(const char* form, const std::function<void(QWidget&)>& work) const {
    WhenShown(form, work);
    const bool planned = QString(form) == kPlanned;
    CheckIzmForm(nullptr)->IzmNew(planned ? EventKind::PlannedTimeSheet : EventKind::TimeSheet,
                                  anna);
  }

  void Reopen(const char* form, const Row& event, const std::function<void(QWidget&)>& work) const {
    WhenShown(form, work);
    CheckIzmForm(nullptr)->IzmEdit(event.Int("ISN"), anna);
  }

  Row Saved() const { return Events(EventKind::TimeSheet).at(0); }
};

TEST_F(TimeSheetFormTest, TypedHoursAreWhatIsPaid) {
  New(kSimple, [](QWidget& form) {
    EXPECT_EQ(Totals(form), "19 152 19 152 0");
    Type(form, CellOf(3), "7:30");
    Type(form, "Summa2DBEdit", "2,5");
    EXPECT_EQ(Totals(form), "19 152 19 151,5 0");
    Type(form, CellOf(24), "4");
    Press(form, Qt::Key_Return);  // The cell has not been left.
  });
  EXPECT_EQ(Saved().Int("KODS1"), 20);
  EXPECT_EQ(Saved().Double("SUMMA1"), 155.5);
  EXPECT_EQ(Saved().Double("SUMMA2"), 2.5);
  EXPECT_EQ(Saved().Double("SUMMA3"), 4);
  EXPECT_EQ(Days(June(2), June(4)), "BR 7:30 8");

  Reopen(kSimple, Saved(), [](QWidget& form) {
    EXPECT_EQ(Totals(form), "19 152 20 155,5 4");
    Snapshot(form);
    Type(form, CellOf(4), "?");
    Click(form, "OkBB");
    EXPECT_TRUE(form.isVisible());
    Find<QMenu>(form, "TabKodiPM").close();
    Type(form, CellOf(4), "NN");
    Press(form, Qt::Key_Escape);
  });
  EXPECT_EQ(Days(June(4), June(4)), "8");
}

TEST_F(TimeSheetFormTest, TheMonthHasOneSheetThatTheCommandOpensAgain) {
  New(kSimple, [](QWidget& form) {
    Type(form, "Summa2DBEdit", "10");
    Click(form, "OkBB");
  });
  New(kSimple, [](QWidget& form) {
    EXPECT_EQ(TextOf(form, "Summa2DBEdit"), "10");
    Type(form, "Summa2DBEdit", "12");
    Click(form, "OkBB");
  });
  ASSERT_EQ(Events(EventKind::TimeSheet).size(), 1u);
  EXPECT_EQ(Saved().Double("SUMMA2"), 12);
}

TEST_F(TimeSheetFormTest, AMonthIsTypedFromTheKeyboardAlone) {
  New(kSimple, [](QWidget& form) {
    // Four and a half hours on a Saturday, made holiday hours from the menu.
    TypeKeys(form, "4:30");
    Press(form, Qt::Key_F4);
    QWidget& menu = *QApplication::activePopupWidget();
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Return}) Press(menu, key);
    for (int day = 2; day <= 30; ++day) {
      Press(form, day % 2 == 0 ? Qt::Key_Tab : Qt::Key_Down);
      TypeKeys(form, day < 29 ? "6" : "at");
    }
    Press(form, Qt::Key_Return);
  });
  EXPECT_EQ(Days(June(1), June(3)), "4:30 6 6");
  EXPECT_EQ(Days(June(28), June(30)), "6 AT AT");
  EXPECT_EQ(Saved().Double("SUMMA1"), 4.5 + 27 * 6);
  EXPECT_EQ(Saved().Double("SUMMA3"), 4.5 + 2 * 6);
}

TEST_F(TimeSheetFormTest, TheScheduleCountsForTheWholeMonthAndTheDaysToPayForTheEmployment) {
  ChangeRow("N_KADRI", anna, {{"DAT_NO", June(25)}});
  Reopen(kSimple, RowOf("A_IZM", AddEvent(anna, EventKind::TimeSheet)), [](QWidget& form) {
    EXPECT_EQ(Totals(form), "19 152 4 32 0");
    EXPECT_EQ(TextOf(form, CellOf(21)), "");
  });
}

TEST_F(TimeSheetFormTest, APlanKeepsOnlyItsDays) {
  New(kPlanned, [](QWidget& form) {
    Type(form, CellOf(8), "12");
    Click(form, "OkBB");
  });
  const Row plan = Events(EventKind::PlannedTimeSheet).at(0);
  EXPECT_EQ(TimeSheet::Of(plan).days.Size(), 30);
  EXPECT_TRUE(plan.IsNull("SUMMA1"));

  AddHoliday(June(7));
  Reopen(kPlanned, plan, [](QWidget& form) {
    EXPECT_EQ(TextOf(form, CellOf(7)) + " " + TextOf(form, CellOf(8)), "8 12");
    Snapshot(form);
  });
}

TEST_F(TimeSheetFormTest, TheDetailedSheetTakesADaysHoursFromItsTimes) {
  SetRates({{"IZVERSTA_TABELE", 1}});
  New(kDetailed, [&](QWidget& form) {
    EXPECT_EQ(TextOf(form, "NedNrLabel2"), "22");
    EXPECT_FALSE(Find(form, InBoxOf(2, "Laiks1edit")).isVisible());
    Find(form, InBoxOf(3, "DienaEdit")).setFocus();
    for (const char* time : {"22:00", "06:00", "0:30"}) {
      Press(form, Qt::Key_Tab);
      TypeKeys(form, time);
    }
    EXPECT_EQ(TextOf(form, InBoxOf(3, "DienaEdit")), "07:30");
    EXPECT_EQ(Totals(form), "19 152 19 151,5 0");

    // Hours on a holiday bring its times into reach. What is no time changes nothing.
    Type(form, InBoxOf(24, "DienaEdit"), "1");
    for (const char* time : {"9", "13:15", "x"}) {
      Press(form, Qt::Key_Tab);
      TypeKeys(form, time);
    }
    EXPECT_EQ(Totals(form), "19 152 20 155,75 4,25");
    Snapshot(form);

    for (const Answer answer : {Answer::No, Answer::Yes}) {
      EXPECT_THAT(Events(EventKind::TimeSheet), IsEmpty());
      // The week of the 24th asks 32 hours, and has 36.25.
      user.Expect("Nedēļas Nr. 22 stundu skaits ir mazāks par 0,50 stundām", Answer::No);
      user.Expect("Turpināt saglabāšanu?", answer);
      Click(form, "OkBB");
    }
  });
  const auto times = WorkTimeStrings::Of(Saved());
  EXPECT_EQ(times.Day(3), (DayWorkTime{22, 0, 6, 0, 0, 30}));
  EXPECT_EQ(times.Day(24), (DayWorkTime{9, 0, 13, 15, 0, 0}));
  EXPECT_EQ(Days(June(3), June(3)), "7:30");

  Reopen(kDetailed, Saved(), [](QWidget& form) {
    EXPECT_EQ(TextOf(form, InBoxOf(3, "Laiks2edit")), "6:00");
    Type(form, InBoxOf(3, "DienaEdit"), "SL");
    Press(form, Qt::Key_Tab);
    EXPECT_EQ(TextOf(form, InBoxOf(3, "Laiks2edit")), "");
    EXPECT_EQ(form.focusWidget()->objectName(), InBoxOf(4, "DienaEdit"));
  });
}

TEST_F(TimeSheetFormTest, TheUnitOfTheDaySaysWhetherRestIsWorkingTime) {
  const int shop = UnitNamed("Veikals");
  ChangeRow("N_STRV", shop, {{"APMAKSATA_ATPUTA", 1}});
  AddEvent(anna, EventKind::Posting, {{"KODS", shop}, {"DAT_S", June(10)}});
  const struct {
    int day;
    const char *start, *end, *rest, *worked;
  } cases[] = {{10, "22:00", "6", "0:30", "08:00"},
               {7, "22:00", "6", "0:30", "07:30"},
               {7, "8:00", "", "", "16:00"},
               {7, "8", "9", "2", "00:00"}};
  for (const auto& c : cases) {
    const Shift shift{ParseWorkTime(c.start), ParseWorkTime(c.end), ParseWorkTime(c.rest)};
    EXPECT_EQ(WorkedTime(anna, June(c.day), shift).toString("HH:mm"), c.worked);
  }
}

TEST_F(TimeSheetFormTest, TheFirstWeekBeginsInTheMonthBefore) {
  const auto warnings = [&] {
    EmployeeWorkTime employee(anna);
    TimeSheet june = employee.GetKadriTabele();
    june.SetDay(24, {HolidayWorkCode(8)});
    return ShortWeekWarnings(employee, june);
  };
  EXPECT_THAT(warnings(), IsEmpty());

  const QDate may(2024, 5, 1);
  TimeSheet closed = GetKadriTabele(anna, {.month = may});
  closed.SetDay(31, {DayCode::SickA});
  AddClosedMonth(anna, may, {}, {{"TABELE", closed.days}});
  EXPECT_THAT(warnings(), ElementsAre("Nedēļas Nr. 21 stundu skaits ir mazāks par 8,00 stundām "
                                      "nekā noteikts!"));

  // Six days of seven ask for 34.29 hours.
  AddEvent(anna, EventKind::SickLeave, {{"DAT_S", may.addDays(30)}, {"DAT_B", may.addDays(30)}});
  EXPECT_TRUE(warnings().value(0).contains("par 2,29 stundām"));

  ChangeRow("N_KADRI", anna, {{"DAT_NO", June(3)}});
  EXPECT_THAT(warnings(), IsEmpty());
}

// Monday the 24th is a public holiday: its week asks four days' 32 hours of the weekly 40.
TEST_F(TimeSheetFormTest, APublicHolidayAsksNoHoursOfItsWeek) {
  EmployeeWorkTime employee(anna);
  TimeSheet june = employee.GetKadriTabele();
  EXPECT_THAT(ShortWeekWarnings(employee, june), IsEmpty());
  june.SetDay(25, {WorkCode(4)});
  EXPECT_THAT(
      ShortWeekWarnings(employee, june),
      ElementsAre("Nedēļas Nr. 25 stundu skaits ir mazāks par 4,00 stundām nekā noteikts!"));
}

TEST_F(TimeSheetFormTest, OvertimeIsLimitedToEightHoursForEachSevenDaysPresent) {
  const auto warning = [&](double hours) {
    EmployeeWorkTime employee(anna);
    return CheckOvertimeLimit(employee, hours).toStdString();
  };
  EXPECT_EQ(warning(186), "");  // 152 + 30 / 7 * 8 = 186.29.
  EXPECT_EQ(warning(190), "Pārsniegtas pieļaujamās virsstundas par 3,71 stundām!");

  AddEvent(anna, EventKind::BusinessTrip, {{"DAT_S", QDate(2024, 5, 20)}, {"DAT_B", June(9)}});
  EXPECT_THAT(warning(190), HasSubstr("par 54,00"));  // 152 - 40 + 21 / 7 * 8.

  ChangeRow("N_DGR", 1, {{"VIRSST_APR_VEIDS", 1}, {"NOT_DARBA_LAIKA_VEIDS", 1}, {"NORM_ST", 35}});
  EXPECT_THAT(warning(190), HasSubstr("par 59,00"));  // 152 - 9 * 5 + 24.
}

}  // namespace
}  // namespace meldrux
