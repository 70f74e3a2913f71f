#include "core/worktime/average_earnings.h"

#include "sheets.h"

namespace meldrux {
namespace {

QDate July(int day) { return {2024, 7, day}; }

// July 2024 has 23 working days, 10 of them before the 15th.
class AverageEarningsTest : public PayrollTest {
 protected:
  AverageEarningsTest() : PayrollTest(July(1)) {}

  // The same line in each of the months that lie from `nearest` to `furthest` before July.
  static void Pay(int employee, int nearest, int furthest, const TestPayLine& line) {
    for (int back = nearest; back <= furthest; ++back) {
      AddClosedMonth(employee, AddMonths(July(1), -back), {line});
    }
  }

  static double DailyFrom(int employee, QDate event) {
    return CalcAverageEarnings(employee, {.event_date = event}).daily;
  }

  const int anna = Hire({.salary = 1150});
};

TEST_F(AverageEarningsTest, TakesTheSixMonthsBeforeTheEvent) {
  int month = 0;
  for (const double days : {22, 21, 20, 21, 22, 19}) {
    AddClosedMonth(anna, QDate(2024, ++month, 1), {{"01", 1000, days}, {"04", 500, 5}});
  }
  Pay(anna, 7, 30, {"01", 2200, 20});
  AddPayLine(anna, {"01", 9000, 23});

  EXPECT_EQ(DailyFrom(anna, July(1)), 48);
  EXPECT_EQ(DailyFrom(anna, July(15)), 48);
  // At June: December to May, 7200 for 126 days.
  EXPECT_EQ(CalcAverageEarnings(anna, {.month = June(1), .event_date = June(3)}).daily, 57.14);
  // A longer window takes five months more: 6000 + 6 x 2200 for 245 days.
  SetRates({{"MEN_VA", 7}});
  EXPECT_EQ(DailyFrom(anna, July(1)), 78.37);
}

// August lies after the open month, and July has no pay lines yet: June is the nearest month.
TEST_F(AverageEarningsTest, AMonthWithoutLinesOfItsOwnDropsNoOtherMonth) {
  Pay(anna, 2, 6, {"01", 1000, 20});
  Pay(anna, 1, 1, {"01", 1600, 20});
  const QDate august(2024, 8, 1);
  EXPECT_EQ(CalcAverageEarnings(anna, {.month = august, .event_date = august.addDays(4)}).daily,
            55);
  // A closed month in which he was not paid is his event's month all the same.
  const int piotr = Hire({.salary = 1150, .personal_code = "020290-12345"});
  Pay(piotr, 2, 2, {"01", 1600, 20});
  Pay(piotr, 3, 7, {"01", 1000, 20});
  EXPECT_EQ(CalcAverageEarnings(piotr, {.month = June(1), .event_date = June(3)}).daily, 55);
}

// Rows that this connection has read from tables so far, as the server counts them.
qint64 RowsRead() {
  Db().Commit();  // The server's counts are those of the transaction's start.
  return Db()
      .SelectValue(R"(
          SELECT r.MON$RECORD_IDX_READS + r.MON$RECORD_SEQ_READS
          FROM MON$ATTACHMENTS a JOIN MON$RECORD_STATS r ON r.MON$STAT_ID = a.MON$STAT_ID
          WHERE a.MON$ATTACHMENT_ID = CURRENT_CONNECTION)")
      .toLongLong();
}

TEST_F(AverageEarningsTest, ReadsOnlyTheMonthsItNeeds) {
  int month = 0;
  for (const double days : {22, 21, 20, 21, 22, 19}) {
    AddClosedMonth(anna, QDate(2024, ++month, 1), {{"01", 1000, days}});
  }
  const auto cost = [&] {
    const qint64 rows_before = RowsRead();
    const qint64 statements_before = Db().StatementCount();
    EXPECT_EQ(DailyFrom(anna, July(1)), 48);
    // The month's window, the open month's rates, the paid months, the card and the schedule.
    EXPECT_EQ(Db().StatementCount() - statements_before, 5);
    return RowsRead() - rows_before;
  };
  cost();  // Once for the server to learn the tables and prepare the statements.
  const qint64 rows = cost();
  Pay(anna, 7, 36, {"01", 2200, 20});
  EXPECT_EQ(cost(), rows);
}

TEST_F(AverageEarningsTest, AWindowWithoutEarningsMovesBack) {
  Pay(anna, 1, 8, {"04", 500, 20});
  EXPECT_EQ(DailyFrom(anna, July(15)), 50);  // With none at all, this month's salary.
  EXPECT_EQ(DailyFrom(anna, July(1)), 0);

  Pay(anna, 9, 13, {"01", 1000, 20});
  Pay(anna, 14, 20, {"01", 2200, 20});
  EXPECT_EQ(DailyFrom(anna, July(15)), 60);
}

TEST_F(AverageEarningsTest, ANewcomerIsAveragedWithThisMonth) {
  Pay(anna, 1, 1, {"01", 1300, 20});
  EXPECT_EQ(DailyFrom(anna, July(1)), 65);
  EXPECT_EQ(DailyFrom(anna, July(15)), 60);
  // With no date all of July counts: 1150 + 1300 for 43 days.
  EXPECT_EQ(DailyFrom(anna, {}), 56.98);

  // 360 for the 18 days outside the absence: 200 for the 10 before it.
  AddPayment(anna, "PM", 360);
  const AverageRequest vacation{.event_date = July(15), .absence = {July(15), July(21)}};
  EXPECT_EQ(CalcAverageEarnings(anna, vacation).daily, 66.67);

  const int hourly = Hire({.salary = 5.12, .hourly = true, .more = {{"ZIME3", 5}}});
  EXPECT_EQ(DailyFrom(hourly, July(15)), 41);
  EXPECT_EQ(DailyFrom(999, July(15)), 0);
}

// 10.00 an hour, eight hours a day, one earlier month of 1300 for 20 days and 130 hours.
TEST_F(AverageEarningsTest, ANewcomersOwnMonthEndsTheDayBeforeAnEventInIt) {
  ChangeRow("N_DGR", 1, {{"ST", AverageKind::Hourly}});
  const int hourly = Hire({.salary = 10, .hourly = true, .from = June(1)});
  Pay(hourly, 1, 1, {"01", 1300, 20, 130});
  const struct {
    const char* event;
    QDate date;
    double daily;
  } cases[] = {
      {"on the 1st: June alone", July(1), 65},
      {"on the 15th: 10 days and 80 hours of July too", July(15), 70},
      {"none: all of July, 314 hours over 43 days", {}, 73},
      {"in the next month: all of July", QDate(2024, 8, 1), 73},
      {"in an earlier month: all of July", June(20), 73},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    EXPECT_EQ(DailyFrom(hourly, c.date), c.daily);
  }
  // Dismissed on the 10th: July ends there, 8 days and 64 hours; 1940 for 194 hours and 28 days.
  ChangeRow("N_KADRI", hourly, {{"DAT_LIDZ", July(10)}});
  EXPECT_EQ(DailyFrom(hourly, July(11)), 69.3);
  EXPECT_EQ(DailyFrom(hourly, {}), 69.3);
}

TEST_F(AverageEarningsTest, AnHourlyAverageCountsReferenceDaysAndIsAtLeastTheMinimum) {
  ChangeRow("N_DGR", 1, {{"ST", AverageKind::Hourly}});
  Pay(anna, 1, 6, {"01", 800, 10, 160});
  // Leaves 120 of the half-year's 130 working days.
  AddEvent(anna, EventKind::SickLeave, {{"DAT_S", June(3)}, {"DAT_B", June(14)}});

  const AverageEarnings average = CalcAverageEarnings(anna);
  EXPECT_EQ(average.hourly, 5);
  EXPECT_EQ(average.daily, 40);

  SetRates({{"MIN_LIKME", 5.5}});
  EXPECT_EQ(DailyFrom(anna, July(1)), 44);

  ChangeRow("N_DGR", 1, {{"ST", AverageKind::SummedTime}});
  EXPECT_EQ(DailyFrom(anna, July(1)), 40);
  EXPECT_FALSE(CalcAverageEarnings(anna).hourly);
}

TEST_F(AverageEarningsTest, Before2015AnHourlyAverageTakesTheGivenHours) {
  ChangeRow("N_DGR", 1, {{"ST", AverageKind::Hourly}});
  const QDate december(2014, 12, 1);
  AddClosedMonth(anna, december, {{"01", 1, 1, 1}});
  AddClosedMonth(anna, AddMonths(december, -1), {{"01", 800, 20, 160}});
  const AverageRequest request{.month = december, .hours_per_day = 7, .event_date = december};
  EXPECT_EQ(CalcAverageEarnings(anna, request).daily, 35);
}

TEST_F(AverageEarningsTest, AFailureStopsACalculationButIsOnlyShownInAWindow) {
  Db().ExecuteScript("ALTER TABLE N_SIFRS DROP V_VUDU_DD;");
  EmployeeWorkTime calculated(anna);
  EXPECT_THROW(CalcAverageEarnings(calculated), Error);
  user.Expect("");
  EXPECT_EQ(DailyFrom(anna, July(15)), 0);
}

}  // namespace
}  // namespace meldrux
