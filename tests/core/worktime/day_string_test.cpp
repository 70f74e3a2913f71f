#include <QHBoxLayout>

#include "core/ui/day_cell.h"
#include "sheets.h"
#include "support/windows.h"

namespace meldrux {
namespace {

TEST(DayStrings, HoursAreWholeAndMinutesAreRoundedOnce) {
  // Minutes on the vacation day do not count, 55 is no code, and the last day has no minutes.
  const TimeSheet sheet{Characters({38, 38, 38, 4, 55, 64, 10, 54, 60}),
                        Characters({30, 30, 30, 40, 40, 25})};
  EXPECT_EQ(CountWorkedDays(sheet.days), 6);
  EXPECT_EQ(TabeleHours(sheet), 53.25);
  EXPECT_EQ(TabeleHoursInRange(sheet, 1, 3), 25);
  EXPECT_DOUBLE_EQ(TabeleHoursInRange(sheet, 3, 5), 8.33);
  EXPECT_EQ(TabeleHolidayHours(sheet), 4.25);
  EXPECT_EQ(TabeleHolidayHours(sheet, 7, 40), 0);

  const HolidayCount count = CountHolidaysInRange(sheet.days, 2, 31);
  EXPECT_EQ(count.holidays, 1);
  EXPECT_EQ(count.worked_before, 3);
}

TEST(DayStrings, APeriodIsPlacedInItsMonth) {
  const DayString days = Characters({38, 2, 3, 4, 7, 38});
  EXPECT_EQ(CountWorkedDaysInPeriod(days, {May(2), June(1)}), 1);
  EXPECT_EQ(CountWorkedDaysInPeriod(days, {May(6), May(1)}), 0);
  EXPECT_EQ(CountWorkDayCodesInRange(days, {QDate(2024, 4, 29), May(5)}, May(1)), 3);
  EXPECT_EQ(CountWorkDayCodesInRange(days, {June(2), June(3)}, May(1)), 1);
}

TEST(Periods, CountMonthSteps) {
  const QDate january(2024, 1, 1);
  EXPECT_EQ(MonthsBetween({january, QDate(2024, 3, 1)}), 2);
  EXPECT_EQ(MonthsBetween({january, QDate(2024, 3, 2)}), 3);
  EXPECT_EQ(MonthsBetween({QDate(2023, 12, 15), january}), 1);
  EXPECT_EQ(MonthsBetween({May(1), january}), 0);
  EXPECT_EQ((Period{May(27), June(7)}.ByMonth()),
            (std::vector<Period>{{May(27), May(31)}, {June(1), June(7)}}));
}

TEST(DayCell, TakesHoursOrLettersAndRefusesTheRest) {
  const struct {
    int before;
    const char* typed;
    int code;  // 0: refused.
    const char* shown;
  } cases[] = {
      {38, "8:5", 38, "8:05"}, {38, "8:75", 38, "8"}, {38, "24", 54, "24"}, {38, "0", 30, "0"},
      {68, "6", 66, "6"},      {10, "6", 66, "6"},    {7, "6", 36, "6"},    {38, "NA", 22, "NA"},
      {38, "  ", 1, ""},       {38, "25", 0, "8"},    {38, "-1", 0, "8"},   {38, "8:", 0, "8"},
      {38, ":30", 0, "8"},     {38, "1:2:3", 0, "8"}, {4, "XY", 0, "AT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TabeleEdit cell;
    cell.SetDay({DayCode{c.before}});
    cell.setText(c.typed);
    EXPECT_EQ(ParseDayCell(cell), c.code != 0);
    EXPECT_EQ(cell.Tag, DayCode{c.code != 0 ? c.code : c.before});
    PaintDayCell(cell);
    EXPECT_EQ(cell.text(), c.shown);
  }
}

TEST(DayCell, TypesCapitalsAndShowsEachCodeInItsColours) {
  QWidget row;
  auto* layout = new QHBoxLayout(&row);
  QList<TabeleEdit*> cells;
  for (const SheetDay day : std::initializer_list<SheetDay>{{},
                                                            {WorkCode(23), 59},
                                                            {HolidayWorkCode(6)},
                                                            {DayCode::Vacation},
                                                            {DayCode::Unjustified},
                                                            {DayCode::DayOff},
                                                            {DayCode::Holiday},
                                                            {DayCode::NotEmployed}}) {
    cells << new TabeleEdit;
    cells.last()->SetDay(day);
    layout->addWidget(cells.last());
  }
  row.show();
  QTest::keyClicks(cells[0], "sl");
  ASSERT_TRUE(ParseDayCell(*cells[0]));
  PaintDayCell(*cells[0]);

  EXPECT_EQ(cells[0]->palette().base().color(), QColor(0, 255, 0));
  EXPECT_EQ(cells[2]->palette().text().color(), QColor(255, 0, 0));
  EXPECT_EQ(cells[3]->palette().base().color(), QColor(0, 255, 255));
  EXPECT_EQ(cells[4]->palette().base().color(), QColor(255, 0, 0));
  EXPECT_EQ(cells[5]->palette().text().color(), QColor(128, 128, 128));
  Snapshot(row, "day_cells");
}

}  // namespace
}  // namespace meldrux
