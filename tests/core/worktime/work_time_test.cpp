#include "core/worktime/daily_rate.h"
#include "sheets.h"

namespace meldrux {
namespace {

class WorkTime : public MayTest {
 protected:
  // `hours` from the pattern's first day on; 0 is a day off.
  static int AddSchedule(ScheduleKind kind, const std::vector<int>& hours, Params values = {}) {
    values.insert(values.end(), {{"DGR_NOS", "Maiņas"}, {"DGR_VEIDS", kind}});
    for (size_t i = 0; i < hours.size(); ++i) {
      values.insert(values.end(), {{"D" + QString::number(i + 1), hours[i] > 0},
                                   {"S" + QString::number(i + 1), hours[i]}});
    }
    return AddRow("N_DGR", values);
  }

  static void MoveWork(QDate from, QDate to) {
    AddHoliday(to, {{"VEIDS", CalendarDayKind::MovedWorkDay}, {"PARN_DAT", from}});
  }
};

TEST_F(WorkTime, PlansAMonthWithinEmployment) {
  const struct {
    const char* who;
    TestEmployee employee;
    SheetRequest request;
    int size, days;
    double hours;
  } cases[] = {
      {"all month", {}, {}, 31, 22, 175},
      {"hired on the 13th", {.from = May(13)}, {}, 31, 15, 120},
      {"his whole month", {.from = May(13)}, {.source = SheetSource::WholeMonthPlan}, 31, 22, 175},
      {"by a named schedule", {.from = May(13)}, {.schedule = 1}, 31, 22, 175},
      {"left on the 7th", {.to = May(7)}, {}, 31, 4, 31},
      {"left in March", {.to = QDate(2024, 3, 10)}, {}, 31, 0, 0},
      {"hired in June", {.from = June(1)}, {}, 0, 0, 0},
      {"up to the 14th", {.from = May(13)}, {.end = May(14)}, 31, 2, 16},
      {"an end before he came", {.from = May(13)}, {.end = May(11)}, 31, 15, 120},
      {"another month", {}, {.month = June(15)}, 30, 20, 160},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    const TimeSheet sheet = GetKadriTabele(Hire(c.employee), c.request);
    EXPECT_EQ(sheet.days.Size(), c.size);
    EXPECT_EQ(CountWorkedDays(sheet.days), c.days);
    EXPECT_EQ(TabeleHours(sheet), c.hours);
  }
  EXPECT_TRUE(GetKadriTabele(999).IsEmpty());
}

TEST_F(WorkTime, FollowsEachKindOfSchedule) {
  const std::vector<int> week = {0, 8, 8, 8, 8, 8, 0};
  const std::vector<int> two_weeks = {0, 8, 8, 8, 8, 8, 0, 5, 4, 4, 4, 4, 4, 0};
  const int two_weekly = AddSchedule(ScheduleKind::TwoWeeks, two_weeks);
  const struct {
    int schedule, offset;
    const char* from_the_1st;
  } cases[] = {
      {1, 0, "SV 8 7 SV BR 8 8 8 8 8 BR BR 8"},
      {AddSchedule(ScheduleKind::OneWeek, week, {{"STR_SV_D", 1}, {"NEP_SL", 1}}), 0,
       "8* 8 8 SV BR 8 8 8 8 8 BR BR 8"},
      {two_weekly, 1, "SV 8 7 SV BR 4 4 4 4 4 BR 5 8"},
      {two_weekly, 2, "SV 4 3 SV 5 8 8 8 8 8 BR BR 4"},
      {AddSchedule(ScheduleKind::Rolling, {0, 0, 12, 9, 0}), 3,
       "SV 9 BR SV 12 9 BR BR 12 9 BR BR 12"},
      {AddSchedule(ScheduleKind::Rolling, {}), 0, "SV BR BR SV BR BR BR BR BR BR BR BR BR"},
  };
  // One calendar for all, as an import has: each follows the schedule from his own week.
  const SharedWorkCalendar calendar;
  for (const auto& c : cases) {
    const int employee = Hire({.schedule = c.schedule, .more = {{"DGR_NED", c.offset}}});
    EXPECT_EQ(DaysShown(GetKadriTabele(employee), 1, 13), c.from_the_1st);
  }
}

TEST_F(WorkTime, MovedAndExtraDaysChangeSchedulesAndUnitsAlike) {
  MoveWork(May(3), May(11));  // The eve of a holiday stays short wherever it is worked.
  AddHoliday(May(7), {{"VEIDS", CalendarDayKind::ExtraDayOff}});
  AddHoliday(May(12), {{"VEIDS", CalendarDayKind::ExtraWorkDay}, {"DD_STUNDAS", 6}});
  AddShop();
  const int never_works = Hire({.schedule = AddSchedule(ScheduleKind::Rolling, {})});

  EXPECT_EQ(DaysShown(GetKadriTabele(Hire()), 3, 12), "BR SV BR 8 BR 8 8 8 7 6");
  EXPECT_EQ(DaysShown(GetKadriTabele(Hire({.unit = "Veikals"})), 3, 12),
            "SV SV BR 7:10 BR 7:10 7:10 7:10 6:10 6");
  EXPECT_EQ(DaysShown(GetKadriTabele(never_works), 11, 11), "BR");

  EmployeeWorkTime anna(Hire());
  EXPECT_EQ(anna.GetPeriodWorkDays({May(1), May(12)}), (PeriodDays{12, 7}));
  EXPECT_FALSE(anna.IsWorkingDay(May(3)));
  EXPECT_TRUE(anna.IsWorkingDay(May(1), WorkDayTest::IgnoreHolidays));
}

TEST_F(WorkTime, PlansMonthsFromOneReadingOfEachRegister) {
  EmployeeWorkTime anna(Hire());
  const auto statements = [](auto work) {
    const qint64 before = Db().StatementCount();
    work();
    return Db().StatementCount() - before;
  };
  const auto plan = [&](QDate month) {
    return anna.GetKadriTabele({.source = SheetSource::EmployedPlan, .month = month});
  };
  // The card, the schedule, the unit and the year's calendar; then nothing more for the year.
  EXPECT_EQ(statements([&] { EXPECT_EQ(TabeleHours(plan(May(1))), 175); }), 4);
  EXPECT_EQ(statements([&] { EXPECT_EQ(TabeleHours(plan(June(1))), 160); }), 0);
  // The kept month, the schedule and the calendar, and keeping the month built.
  EXPECT_EQ(statements([] { GetDgrTabele(1, June(1)); }), 4);
  EXPECT_EQ(statements([] { GetDgrTabele(1, June(1)); }), 1);
}

TEST_F(WorkTime, ReadsTheCalendarAcrossNewYear) {
  AddHoliday(QDate(2025, 1, 1));
  MoveWork(QDate(2024, 12, 30), QDate(2025, 1, 11));
  EXPECT_EQ(DaysShown({GetDgrTabele(1, QDate(2024, 12, 9))}, 30, 31), "BR 7");
  EXPECT_EQ(DaysShown({GetDgrTabele(1, QDate(2025, 1, 1))}, 11, 12), "8 BR");
}

TEST_F(WorkTime, PlannedMonthsAreKeptUntilTheCachesAreEmptied) {
  AddShop();
  const int seller = Hire({.unit = "Veikals"});
  const auto the_6th = [&] {
    return DaysShown({GetDgrTabele(1, May(20))}, 6, 6) + " " +
           DaysShown(GetKadriTabele(seller), 6, 6);
  };
  EXPECT_EQ(the_6th(), "8 7:10");
  AddRow("N_SVETKI", {{"DATUMS", May(6)}, {"VEIDS", CalendarDayKind::Holiday}});
  EXPECT_EQ(the_6th(), "8 7:10");
  EXPECT_EQ(DaysShown(GetKadriTabele(Hire({.from = May(2), .unit = "Veikals"})), 1, 6),
            "- 7:10 6:10 SV BR SV");
  ClearDayStringCaches();
  EXPECT_EQ(the_6th(), "SV SV");
  EXPECT_TRUE(GetDgrTabele(999, May(1)).IsEmpty());
}

TEST_F(WorkTime, ASavedOrArchivedSheetComesBeforeThePlan) {
  const int anna = Hire();
  const TimeSheet saved{Characters({10, 13, 32}), Characters({10, 13, 32})};
  AddTimeSheet(anna, saved);
  AddEvent(anna, EventKind::PlannedTimeSheet, {{"TXT1", Characters({34})}});
  AddClosedMonth(anna, QDate(2024, 4, 1), {}, {{"TABELE", Characters({35})}});
  AddClosedMonth(anna, QDate(2024, 3, 1));

  EXPECT_EQ(GetKadriTabele(anna), saved);
  EXPECT_EQ(GetKadriTabele(anna, {.source = SheetSource::EmployedPlan}).days.Size(), 31);
  EXPECT_EQ(GetKadriTabele(anna, {.month = QDate(2024, 4, 1)}).days, Characters({35}));
  EXPECT_TRUE(GetKadriTabele(anna, {.month = QDate(2024, 3, 1)}).IsEmpty());
  EXPECT_EQ(GetPlannedTimesheet(anna, May(1)), Characters({34}));
  EXPECT_TRUE(GetPlannedTimesheet(anna, June(1)).IsEmpty());
}

TEST_F(WorkTime, AUnitGivesTheTimesOfDay) {
  const int shop = AddShop();
  const WorkTimeStrings times =
      GetStrvWorkTimeStrings(Hire({.from = May(7), .unit = "Veikals"}), May(1));
  EXPECT_EQ(times.Day(7), (DayWorkTime{8, 0, 16, 22, 1, 12}));
  EXPECT_EQ(times.Day(6), DayWorkTime{});
  EXPECT_EQ(times.Day(11), DayWorkTime{});
  EXPECT_EQ(GetStrvDayWorkTime(shop, May(7)), (DayWorkTime{8, 0, 16, 22, 1, 0}));
  EXPECT_EQ(GetStrvDayWorkTime(shop, May(11)), DayWorkTime{});
}

TEST_F(WorkTime, KnowsAbsencesAndPostingsFromOneReading) {
  const int anna = Hire();
  const int shop = AddShop();
  const auto add = [&](EventKind kind, int from, int to, const Param& code) {
    AddEvent(anna, kind, {{"DAT_S", May(from)}, {"DAT_B", May(to)}, code});
  };
  add(EventKind::Vacation, 6, 7, {"KODS1", VacationKind::Annual});
  add(EventKind::Vacation, 8, 8, {"KODS1", VacationKind::Compensation});
  add(EventKind::SickLeave, 9, 9, {"KODS", SickSheetKind::B});
  add(EventKind::JustifiedAbsence, 10, 10, {"KODS1", VacationKind::DonorDay});
  add(EventKind::Posting, 13, 20, {"KODS", 999});
  add(EventKind::Posting, 14, 15, {"KODS", shop});

  const qint64 before = Db().StatementCount();
  EmployeeWorkTime time(anna);
  const TimeSheet plan = time.GetKadriTabele({.source = SheetSource::EmployedPlan});
  EXPECT_EQ(time.CountWorkedDaysNotAbsent(plan.days, WholeMonth(May(1))), 19);
  EXPECT_EQ(time.TabeleHoursNotAbsent(plan, {May(3), May(10)}), 23);
  EXPECT_TRUE(time.IsAbsentOnDate(May(7)));
  EXPECT_FALSE(time.IsAbsentOnDate(May(8)));
  EXPECT_LE(Db().StatementCount() - before, 5);

  EXPECT_EQ(time.GetStrvAtDate(May(15)), shop);
  EXPECT_EQ(time.GetStrvAtDate(May(16)), 0);
}

TEST_F(WorkTime, HolidaysLengthenAVacation) {
  AddHoliday(May(2));
  AddHoliday(May(30));
  const int anna = Hire();
  EXPECT_EQ(CountHolidayExtension(anna, {QDate(2024, 4, 25), May(1)}), 2);
  EXPECT_EQ(CountHolidayExtension(anna, {May(1), May(2)}), 3);
  EXPECT_EQ(CountHolidayExtension(anna, {May(1), May(2)}, CountBy::TimeSheet), 0);

  TimeSheet sheet = GetKadriTabele(anna);
  sheet.days.SetCode(7, DayCode::Unjustified);
  AddTimeSheet(anna, sheet);
  EXPECT_EQ(CountHolidayExtension(anna, {May(1), May(2)}, CountBy::TimeSheet), 4);
  EXPECT_EQ(CountHolidayExtension(anna, {May(1), May(29)}, CountBy::TimeSheet), 2);
  EXPECT_EQ(CountHolidayExtension(anna, {May(1), June(3)}, CountBy::TimeSheet), 0);
  EXPECT_EQ(GetPeriodWorkDays(anna, {May(6), May(12)}, CountBy::TimeSheet), (PeriodDays{7, 4}));
  EXPECT_EQ(GetPeriodWorkDays(anna, {June(3), June(9)}, CountBy::TimeSheet), (PeriodDays{7, 5}));
}

// The employer pays the first ten calendar days, as the sick pay counts them.
TEST_F(WorkTime, CountsSickDaysBySheetOrElseWithinTheEmployersDays) {
  EmployeeWorkTime anna(Hire());
  EXPECT_EQ(anna.CountSickLeaveDays({May(23), May(31)}), (PeriodDays{9, 7}));
  EXPECT_EQ(anna.CountSickLeaveDays({June(1), June(15)}, 5), (PeriodDays{15, 3}));
  EXPECT_EQ(anna.CountSickLeaveDays({June(1), June(15)}, 9), (PeriodDays{15, 0}));
  EXPECT_EQ(anna.CountSickLeaveDays({June(1), June(15)}, 20), (PeriodDays{15, 0}));

  AddEvent(anna.Key(), EventKind::TimeSheet,
           {{"DATUMS", June(1)}, {"TXT1", Characters({2, 7, 3, 38})}});
  AddClosedMonth(anna.Key(), QDate(2023, 5, 1), {}, {{"TABELE", Characters({2, 3})}});
  EXPECT_EQ(anna.CountSickLeaveDays({June(1), June(15)}, 9), (PeriodDays{15, 2}));
  EXPECT_EQ(anna.CountSickLeaveDays({QDate(2023, 5, 1), QDate(2023, 5, 5)}), (PeriodDays{5, 1}));
}

TEST_F(WorkTime, TheDailyRateWeighsAPendingRaise) {
  const auto raise = [](double pay, QDate from) {
    return Params{{"NEW_VUDU", pay}, {"NEW_VUDU_DAT", from}};
  };
  const struct {
    const char* who;
    TestEmployee employee;
    double rate;
  } cases[] = {
      {"no raise", {.salary = 1100, .from = May(13)}, 50},
      {"within the period", {.salary = 1100, .more = raise(1320, May(14))}, 57},
      {"before it", {.salary = 1100, .more = raise(1320, May(2))}, 60},
      {"after it", {.salary = 1100, .more = raise(1320, May(21))}, 50},
      {"withdrawn", {.salary = 1100, .more = raise(1320, {})}, 50},
      {"hourly", {.salary = 5, .hourly = true, .more = raise(6, May(16))}, 5.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    EXPECT_DOUBLE_EQ(GetDailyRate(Hire(c.employee), {May(11), May(20)}), c.rate);
  }
  user.Expect("Darbinieks nav atrasts!");
  EXPECT_EQ(GetDailyRate(999, {May(11), May(20)}), 0);
}

}  // namespace
}  // namespace meldrux
