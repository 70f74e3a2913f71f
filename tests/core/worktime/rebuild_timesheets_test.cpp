#include "core/worktime/rebuild_timesheets.h"

#include "sheets.h"

namespace meldrux {
namespace {

class TimeSheetRebuild : public MayTest {
 protected:
  Row SheetOf(QDate month) const {
    return RowOf("A_IZM", EmployeeWorkTime(anna).SheetEvent(month).Int("ISN"));
  }

  QString Days(QDate from, int last_day) const {
    return DaysShown(TimeSheet::Of(SheetOf(from)), from.day(), last_day);
  }

  // Stores an absence and marks its days, as its form does.
  MarkedDays AddAbsence(EventKind kind, const Period& period, const Param& code) const {
    const int key = AddEvent(anna, kind, {{"DAT_S", period.from}, {"DAT_B", period.to}, code});
    const MarkedDays marks = MarkedDays::Of(RowOf("A_IZM", key));
    RebuildTimesheets(anna, {marks.code, period});
    return marks;
  }

  int anna = Hire();
};

TEST_F(TimeSheetRebuild, AVacationMarksBothOfItsMonths) {
  RebuildTimesheets(anna, {DayCode::Vacation, {May(27), June(7)}});

  const Row may = SheetOf(May(1));
  EXPECT_EQ(may.Int("KODS1"), 17);
  EXPECT_EQ(may.Double("SUMMA1"), 135);
  const Row june = SheetOf(June(1));
  EXPECT_EQ(june.Int("KODS"), 20);
  EXPECT_EQ(june.Double("SUMMA"), 160);
  EXPECT_EQ(june.Int("KODS1"), 15);
  EXPECT_EQ(june.Double("SUMMA1"), 120);
  EXPECT_EQ(june.Date("DAT_B"), June(30));
  EXPECT_EQ(june.Text("TXT2"), QString(10, QChar(8)));
  EXPECT_EQ(Days(June(1), 10), "BR BR AT AT AT AT AT BR BR 8");
}

TEST_F(TimeSheetRebuild, EachCodeTakesItsOwnDays) {
  const struct {
    DayCode code;
    QDate from;
    VacationDays counted;
    const char* from_the_1st;
  } cases[] = {
      {DayCode::Vacation, May(1), VacationDays::Working, "SV AT AT SV BR AT AT"},
      {DayCode::Vacation, May(1), VacationDays::Calendar, "SV AT AT SV AT AT AT"},
      {DayCode::BusinessTrip, May(1), VacationDays::Working, "KM KM KM KM KM KM KM"},
      // A paid public holiday is paid on a holiday or a day off too.
      {HolidayWorkCode(8), May(1), VacationDays::Working, "8* 8* 8* 8* 8* 8* 8*"},
      {DayCode::SickA, QDate(2024, 4, 23), VacationDays::Working, "SV SL SB SV BR SB SB"},
      {DayCode::NotEmployed, {}, VacationDays::Working, "SV - - SV BR - -"},
  };
  for (const auto& c : cases) {
    ChangeRow("N_DGR", 1, {{"ATV_VEIDS", c.counted}});
    anna = Hire();
    RebuildTimesheets(anna, {c.code, {c.from, May(7)}});
    EXPECT_EQ(Days(May(1), 8), c.from_the_1st + QString(" 8"));
  }
  EXPECT_EQ(CountRows("A_IZM WHERE DATUMS < :may", {{"may", May(1)}}), 0);
}

TEST_F(TimeSheetRebuild, WithoutLeaveToInsertItEndsAtTheFirstMissingSheet) {
  RebuildTimesheets(anna, {DayCode::Vacation, {June(3), June(3)}});
  RebuildTimesheets(anna, {DayCode::NotEmployed, {May(20), June(30)}, /*insert_missing=*/false});
  RebuildTimesheets(anna, {DayCode::Vacation, {May(20), QDate()}});
  EXPECT_FALSE(SheetOf(May(1)));
  EXPECT_EQ(Days(June(3), 4), "AT 8");
}

TEST_F(TimeSheetRebuild, ShortStringsAndLongLeavesDoNotOverflow) {
  AddTimeSheet(anna, {Characters({64, 35})});
  AddEvent(anna, EventKind::TimeSheet, {{"DATUMS", June(1)}});
  RebuildTimesheets(anna, {DayCode::ChildCare, {May(7), QDate(2025, 5, 6)}});

  EXPECT_EQ(Days(May(1), 8), "4* 5 7 SV BR 8 BK BK");
  EXPECT_EQ(SheetOf(May(1)).Double("SUMMA3"), 4);
  EXPECT_TRUE(SheetOf(May(1)).IsNull("KODS"));
  EXPECT_EQ(SheetOf(June(1)).Int("KODS"), 20);
  EXPECT_EQ(Days(June(1), 3), "BR BR BK");
  EXPECT_EQ(SheetOf(QDate(2025, 5, 1)).Text("TXT2").size(), 100);
}

TEST_F(TimeSheetRebuild, APostingReplansOnlyDaysThatAreWorked) {
  anna = Hire({.from = May(7)});
  RebuildTimesheets(anna, {DayCode::Unjustified, {May(8), May(8)}});
  AddAbsence(EventKind::JustifiedAbsence, {May(14), May(14)}, {"KODS1", VacationKind::PaidHoliday});
  const int posting = AddEvent(anna, EventKind::Posting, {{"KODS", AddShop()}, {"DAT_B", May(10)}});

  RebuildTimesheets(anna, {.period = {May(1), May(14)}});
  EXPECT_EQ(Days(May(6), 14), "- 7:10 NN 7:10 7:10 BR BR 8 8*");
  EXPECT_EQ(WorkTimeStrings::Of(SheetOf(May(1))).Day(7), (DayWorkTime{8, 0, 16, 22, 1, 0}));

  Db().Execute("DELETE FROM A_IZM WHERE ISN = :key", {{"key", posting}});
  RebuildTimesheets(anna, {.period = {May(1), May(14)}});
  EXPECT_EQ(Days(May(6), 14), "- 8 NN 8 8 BR BR 8 8*");
}

TEST_F(TimeSheetRebuild, FreedDaysGoBackToThePlanOrToAnotherAbsence) {
  anna = Hire({.to = May(28)});
  AddAbsence(EventKind::Vacation, {May(16), May(17)}, {"KODS1", VacationKind::Study});
  const MarkedDays sick = AddAbsence(EventKind::SickLeave, {May(17), May(29)}, {"KODS", 0});
  RebuildTimesheets(anna, {DayCode::Unjustified, {May(21), May(21)}});
  AddEvent(anna, EventKind::Vacation, {{"KODS1", 0}, {"WEB_STATUS", WebStatus::Rejected}});
  const QString marked = "MA SL BR BR SL NN SL SL SL BR BR SB SB SB -";
  const QString freed = "MA MA BR BR 8 NN 8 8 8 BR BR 8 8 - -";

  EXPECT_EQ(DaysShown(TimeSheetWithout(anna, sick, May(1)), 16, 30), freed);
  EXPECT_EQ(Days(May(16), 30), marked);

  FreeMarkedDays(anna, {sick.code, {May(17), June(30)}, sick.event});
  EXPECT_EQ(Days(May(16), 30), freed);
  EXPECT_EQ(SheetOf(May(1)).Int("KODS1"), 16);
  EXPECT_FALSE(SheetOf(June(1)));
}

// A month's sheet as the accountant checks it: the planned days and hours, the days and hours
// worked and those on holidays, and its dates.
QString Totals(const Row& sheet) {
  const auto number = [&](const char* column) {
    return sheet.IsNull(column) ? QString("-") : QString::number(sheet.Double(column));
  };
  return QString("%1 %2 | %3 %4 %5 | %6-%7")
      .arg(number("KODS"), number("SUMMA"), number("KODS1"), number("SUMMA1"), number("SUMMA3"),
           sheet.Date("DAT_S").toString("d.M"), sheet.Date("DAT_B").toString("d.M.yy"));
}

// What the days held before they were marked, one number each.
QString PreviousValues(const Row& sheet) {
  QString numbers;
  for (const QChar value : sheet.Text("TXT2")) numbers += QString::number(value.unicode());
  return numbers;
}

TEST_F(TimeSheetRebuild, ALongSickLeaveWritesEveryMonthItReaches) {
  anna = Hire({.to = QDate(2025, 2, 12)});
  AddEvent(anna, EventKind::Posting,
           {{"KODS", AddShop()}, {"DAT_S", QDate(2025, 1, 13)}, {"DAT_B", QDate(2025, 1, 31)}});
  QString june(30, QChar(static_cast<int>(WorkCode(6))));
  for (const int day_off : {1, 2, 8, 9, 15, 16, 22, 23, 29, 30}) june[day_off - 1] = QChar(7);
  const int stored = AddEvent(anna, EventKind::TimeSheet,
                              {{"DATUMS", June(1)}, {"TXT1", june}, {"TXT2", "tas pats"}});

  // Started before the open month: its first days there are still the employer's.
  RebuildTimesheets(anna, {DayCode::SickA, {QDate(2024, 4, 28), QDate(2025, 3, 10)}});
  // Cut short after the posting began: the freed days go back to the plan, by the unit of each.
  FreeMarkedDays(anna, {DayCode::SickA, {QDate(2025, 1, 20), QDate(2025, 3, 10)}});

  QStringList totals;
  QStringList days;
  QStringList timed;  // The days that have working times.
  std::vector<QDate> months;
  for (QDate month = May(1); month < QDate(2025, 4, 1); month = month.addMonths(1)) {
    const Row sheet = SheetOf(month);
    ASSERT_TRUE(sheet) << month.toString().toStdString();
    EXPECT_EQ(sheet.Int("IGNORE"), 0);
    totals << Totals(sheet);
    days << Days(month, month.daysInMonth());
    for (const char* column :
         {"MINUTES", "DARBA_LAIKS_ST_NO", "DARBA_LAIKS_MIN_NO", "DARBA_LAIKS_ST_LIDZ",
          "DARBA_LAIKS_MIN_LIDZ", "ATPUTAS_LAIKS_ST", "ATPUTAS_LAIKS_MIN"}) {
      EXPECT_EQ(sheet.Text(column).size(), month.daysInMonth()) << column;
    }
    const WorkTimeStrings times = WorkTimeStrings::Of(sheet);
    for (int day = 1; day <= month.daysInMonth(); ++day) {
      if (times.Day(day) == DayWorkTime{}) continue;
      EXPECT_EQ(times.Day(day), (DayWorkTime{8, 0, 16, 22, 1, 0}));
      timed << QString("%1.%2").arg(day).arg(month.month());
    }
  }
  EXPECT_FALSE(SheetOf(QDate(2025, 4, 1)));

  EXPECT_EQ(totals, (QStringList{
                        "22 175 | 0 0 0 | 1.5-31.5.24",
                        "- - | 0 0 0 | 1.6-30.6.24",
                        "23 184 | 0 0 0 | 1.7-31.7.24",
                        "22 176 | 0 0 0 | 1.8-31.8.24",
                        "21 168 | 0 0 0 | 1.9-30.9.24",
                        "23 184 | 0 0 0 | 1.10-31.10.24",
                        "21 168 | 0 0 0 | 1.11-30.11.24",
                        "22 176 | 0 0 0 | 1.12-31.12.24",
                        "23 184 | 10 71.67 0 | 1.1-31.1.25",
                        // Planned for the whole month, though he leaves within it.
                        "20 160 | 8 64 0 | 1.2-28.2.25",
                        "21 168 | 0 0 0 | 1.3-31.3.25",
                    }));
  // The state pays from the tenth day on, also past his employment.
  EXPECT_EQ(days, (QStringList{
                      "SV SL SL SV BR SL SL SB SB SB BR BR SB SB SB SB SB BR BR SB SB SB SB SB BR "
                      "BR SB SB SB SB SB",
                      "BR BR SB SB SB SB SB BR BR SB SB SB SB SB BR BR SB SB SB SB SB BR BR SB SB "
                      "SB SB SB BR BR",
                      "SB SB SB SB SB BR BR SB SB SB SB SB BR BR SB SB SB SB SB BR BR SB SB SB SB "
                      "SB BR BR SB SB SB",
                      "SB SB BR BR SB SB SB SB SB BR BR SB SB SB SB SB BR BR SB SB SB SB SB BR BR "
                      "SB SB SB SB SB BR",
                      "BR SB SB SB SB SB BR BR SB SB SB SB SB BR BR SB SB SB SB SB BR BR SB SB SB "
                      "SB SB BR BR SB",
                      "SB SB SB SB BR BR SB SB SB SB SB BR BR SB SB SB SB SB BR BR SB SB SB SB SB "
                      "BR BR SB SB SB SB",
                      "SB BR BR SB SB SB SB SB BR BR SB SB SB SB SB BR BR SB SB SB SB SB BR BR SB "
                      "SB SB SB SB BR",
                      "BR SB SB SB SB SB BR BR SB SB SB SB SB BR BR SB SB SB SB SB BR BR SB SB SB "
                      "SB SB BR BR SB SB",
                      "SB SB SB BR BR SB SB SB SB SB BR BR SB SB SB SB SB BR BR 7:10 7:10 7:10 "
                      "7:10 7:10 BR BR 7:10 7:10 7:10 7:10 7:10",
                      "BR BR 8 8 8 8 8 BR BR 8 8 8 - - - - - - - - - - - - - - - -",
                      "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -",
                  }));
  EXPECT_EQ(timed, (QStringList{"20.1", "21.1", "22.1", "23.1", "24.1", "27.1", "28.1", "29.1",
                                "30.1", "31.1"}));
  // A new month's sheet keeps what every month before it overwrote, up to a hundred characters.
  EXPECT_EQ(PreviousValues(SheetOf(QDate(2024, 7, 1))),
            "87888888888888888888886666666666666666666688888888888888888888888");
  EXPECT_EQ(
      PreviousValues(SheetOf(QDate(2025, 3, 1))),
      "878888888888888888888866666666666666666666888888888888888888888888888888888888888888888"
      "8888888888888");
  EXPECT_EQ(RowOf("A_IZM", stored).Text("TXT2"), "tas pats");
}

TEST_F(TimeSheetRebuild, APostponedDismissalGivesItsDaysBack) {
  AddAbsence(EventKind::BusinessTrip, {May(21), May(21)}, {"KODS1", VacationKind::BusinessTrip});
  RebuildTimesheets(anna, {DayCode::NotEmployed, {May(20), May(31)}});
  ChangeRow("N_KADRI", anna, {{"DAT_LIDZ", May(22)}});
  FreeMarkedDays(anna, {DayCode::NotEmployed, {May(20), May(31)}});
  EXPECT_EQ(Days(May(20), 23), "8 KM 8 -");
}

}  // namespace
}  // namespace meldrux
