#include "core/event_kind.h"
#include "core/worktime/day_string.h"
#include "payroll/calculation_run.h"
#include "payroll/closing.h"
#include "platform/formats/windows1257.h"
#include "reports/worktime/rule_checker.h"
#include "reports/worktime/sick_leave_list.h"
#include "reports/worktime/ui/launchers.h"
#include "reports/worktime/ui/schedule_printout.h"
#include "reports/worktime/work_time_table.h"
#include "support/cpu_time.h"
#include "support/payroll_fixture.h"
#include "support/printouts.h"
#include "support/readers.h"

namespace meldrux {
namespace {

using testing::HasSubstr;

QDate April(int day) { return {2024, 4, day}; }

// April 2024 as schedule 1 plans it without holidays: 8 hours from Monday to Friday.
TimeSheet AprilSheet(int hours = 8) {
  TimeSheet sheet;
  for (int day = 1; day <= 30; ++day) {
    const bool weekend = April(day).dayOfWeek() > Qt::Friday;
    sheet.SetDay(day, {weekend ? DayCode::DayOff : WorkCode(hours)});
  }
  return sheet;
}

int AddSheet(int employee, const TimeSheet& sheet) {
  return AddEvent(employee, EventKind::TimeSheet,
                  {{"TXT1", sheet.days}, {"MINUTES", sheet.minutes}});
}

TEST(WorkTimeCells, ShowHoursAndCodesWithinTheEmploymentOnly) {
  WorkTimeRow row{.hired = April(10), .left = April(20)};
  const std::pair<DayCode, int> days[] = {{WorkCode(8), 30},       {WorkCode(8), 0},
                                          {HolidayWorkCode(4), 0}, {DayCode::AdditionalVacation, 0},
                                          {DayCode::Vacation, 0},  {DayCode{27}, 0},
                                          {WorkCode(0), 20},       {WorkCode(0), 20},
                                          {WorkCode(0), 20}};
  for (int day = 1; day <= 9; ++day) row.sheet.SetDay(day, {DayCode::Holiday});
  for (int day = 10; const auto& [code, minutes] : days) row.sheet.SetDay(day++, {code, minutes});
  QStringList cells;
  for (int day = 9; day <= 21; ++day) cells << BuildDays(row, April(1), day);
  EXPECT_EQ(cells.join(u' '), " 8:30 8 4 - AT - 0:20 0:20 0:20 - - ");
  EXPECT_EQ(BuildDays(row, April(1), 31), "");

  const DayCounts counts = CountDays(row, April(1));
  EXPECT_EQ(counts.worked_days, 6);
  EXPECT_DOUBLE_EQ(counts.hours, 20.5 + 0.99);
  EXPECT_EQ(counts.away, 1);
  row.services = true;
  EXPECT_EQ(CountDays(row, April(1)).hours, 0);
}

class WorkTimeReports : public PayrollTest {
 protected:
  WorkTimeReports() : PayrollTest(April(1)) { SetCompany(); }

  Printed Table(const QString& form) {
    Window& dialog = ShowAnew(CheckArhGrafiksForm(nullptr));
    Choose(dialog, "m_pCBoxPeriod", "Aprīlis, 2024");
    Choose(dialog, "rgForm", form);
    return ReadPreview([&] { Click(dialog, "VeidotBB"); });
  }
};

TEST_F(WorkTimeReports, AccountingTablePrintsTheOpenMonthAndTheClosedOneAlike) {
  TimeSheet sheet = AprilSheet();
  sheet.SetDay(1, {WorkCode(8), 30});
  sheet.SetDay(8, {DayCode::SickA});
  sheet.SetDay(9, {DayCode::SickA});
  sheet.SetDay(10, {DayCode::Vacation});
  const int anna = Hire(
      {.name = "Anna", .surname = "Liepa", .salary = 2.35, .hourly = true, .more = {{"ZIME3", 5}}});
  AddSheet(anna, sheet);
  Hire({.name = "Jānis", .surname = "Ozols"});
  Params shop = {{"IZMANTOT_DARBA_LAIKU", 1}};
  for (const QString day : {"1", "2", "3", "4", "5"}) {
    shop.insert(shop.end(), {{"IR_DARBA_DIENA" + day, 1}, {"DARBA_STUNDAS" + day, 7.5}});
  }
  ChangeRow("N_STRV", UnitNamed("Veikals"), shop);
  Hire({.name = "Ilze", .surname = "Zariņa", .unit = "Veikals"});

  const auto check = [&] {
    const Printed with_sum = Table("2) Forma [1] (ar kopsummu)");
    EXPECT_EQ(with_sum.title, "Darba laika uzskaites tabula - 2024.g. Aprīlis");
    EXPECT_THAT(with_sum.LineWith("A.Liepa").toStdString(), HasSubstr("152,50 | 2,355 | 359,14"));
    EXPECT_TRUE(with_sum.Has("Summa, EUR"));
    EXPECT_THAT(with_sum.LineWith("1 | 2 | 3 |").toStdString(), testing::EndsWith("| 29 | 30"));
    EXPECT_THAT(with_sum.LineWith("Pk").toStdString(),
                HasSubstr("P | O | T | C | Pk | S | Sv | P | O | T"));
    EXPECT_THAT(with_sum.Lines().join('\n').toStdString(),
                HasSubstr("8:30 | 8 | 8 | 8 | 8 | BR | BR | SL | SL | AT | 8"));
    EXPECT_THAT(with_sum.LineWith("J.Ozols").toStdString(), HasSubstr("176,00"));
    EXPECT_THAT(with_sum.LineWith("I.Zariņa").toStdString(), HasSubstr("165,00"));
    with_sum.Snapshot("worktime_table_with_sum");

    const Printed counts = Table("3) Forma [2]");
    EXPECT_THAT(counts.LineWith("A.Liepa").toStdString(),
                HasSubstr("2,355 | 19 | 152,50 | 0 | 0 | 0 | 0 | 2 | 1 | 0"));
    counts.Snapshot("worktime_table_counts");
    const Printed compact = Table("4) Forma [3]");
    EXPECT_THAT(compact.LineWith("Ilze Zariņa").toStdString(), HasSubstr("7:30 | 7:30 | 7:30"));
    EXPECT_THAT(compact.LineWith("Jānis Ozols").toStdString(), HasSubstr("8 | 8 | 8 | 8 | 8 | BR"));
    compact.Snapshot("worktime_table_compact");
    Table("1) Forma [1] (bez kopsummas)").Snapshot("worktime_table_plain");
  };
  check();

  user.AnswerOthers(Answer::Yes);
  ASSERT_TRUE(AprVudu());
  user.Expect("Noslēgt tekošo mēnesi?", Answer::Yes);
  user.Expect("MĒNEŠA NOSLĒGŠANA!");
  ASSERT_TRUE(NoslVudu());
  ASSERT_EQ(CountRows("A_ARC WHERE TABELE IS NOT NULL"), 1);
  check();
}

TEST_F(WorkTimeReports, CountsOnlyTheMonthsPieceworkAsHours) {
  const int anna = Hire();
  const Params piecework = {{"KODS2", 3}, {"YESNO", "T"}, {"SUMMA1", 12}};
  AddEvent(anna, EventKind::Payment, piecework);
  Params earlier = piecework;
  earlier.push_back({"DATUMS", QDate(2024, 3, 1)});
  AddEvent(anna, EventKind::Payment, earlier);
  const std::vector<WorkTimeRow> rows = ReadWorkTimeTable({.month = April(1)});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].extra_hours, 12);
}

TEST_F(WorkTimeReports, PrintsEveryLayoutForAThousandEmployeesInItsStride) {
  const int model = Hire({.surname = "Liepa"});
  for (int back = 1; back <= 24; ++back) AddClosedMonth(model, AddMonths(April(1), -back));
  CloneEmployee(model, 999);
  for (const ScheduleForm form :
       {ScheduleForm::Plain, ScheduleForm::WithSum, ScheduleForm::Counts, ScheduleForm::Compact}) {
    SCOPED_TRACE(static_cast<int>(form));
    const qint64 start = CpuMilliseconds();
    Printout printout =
        SchedulePrintout({.month = April(1), .form = form}, ReadWorkTimeTable({.month = April(1)}));
    const int pages = static_cast<int>(printout.pages().size());
    EXPECT_LT(CpuMilliseconds() - start, 2000);
    EXPECT_GT(pages, 20);
  }
  const qint64 start = CpuMilliseconds();
  EXPECT_TRUE(CheckWorkingTime(April(1), {}).empty());
  EXPECT_LT(CpuMilliseconds() - start, 2000);
}

TEST_F(WorkTimeReports, RuleCheckerWarnsOfAShortWeekAndOfTooMuchOvertime) {
  struct {
    const char* who;
    int hours;
    double norm;
    std::vector<int> short_days;
    QStringList warnings;
  } cases[] = {
      {"a short week",
       8,
       40,
       {8, 9, 10, 11, 12},
       {"Nedēļas Nr. 14 stundu skaits ir mazāks par 10,00 stundām nekā noteikts!"}},
      {"ten hours a day", 10, 40, {}, {"Pārsniegtas pieļaujamās virsstundas par 9,71 stundām!"}},
      {"a week as long as the norm", 8, 14.5, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    Db().Execute("UPDATE n_dgr SET norm_st = :norm WHERE isn = 1", {{"norm", c.norm}});
    TimeSheet sheet = AprilSheet(c.hours);
    for (const int day : c.short_days) sheet.SetDay(day, {WorkCode(6)});
    if (c.norm < 40) {
      // 14,5 hours a week, which the norm divided by seven and multiplied by seven misses.
      sheet = AprilSheet(0);
      for (int day = 1; day <= 30; ++day) {
        if (April(day).dayOfWeek() <= Qt::Friday) sheet.SetDay(day, {WorkCode(2), 54});
      }
    }
    const int employee = Hire({.surname = c.who});
    AddSheet(employee, sheet);
    QStringList texts;
    for (const WorkTimeWarning& warning : CheckWorkingTime(April(1), {})) {
      if (warning.employee.startsWith(c.who)) texts << warning.text;
    }
    EXPECT_EQ(texts, c.warnings);
    ChangeRow("N_KADRI", employee, {{"DAT_LIDZ", QDate(2024, 3, 31)}});
  }
}

// A shop open on working days, by default from 8:00 to 17:00.
void OpenTheShop(int from = 8, int to = 17) {
  Params times = {{"IZMANTOT_DARBA_LAIKU", 1}};
  for (const QString day : {"1", "2", "3", "4", "5"}) {
    times.insert(times.end(), {{"IR_DARBA_DIENA" + day, 1},
                               {"DARBA_STUNDAS" + day, (to - from + 24) % 24},
                               {"LAIKS1_NO_ST" + day, from},
                               {"LAIKS2_NO_ST" + day, to}});
  }
  ChangeRow("N_STRV", UnitNamed("Veikals"), times);
}

// Somebody in the shop every day of April at these times, listed in the order of his surname.
int HireInTheShop(int from, int to, int minutes_to = 0, const QString& surname = "Bērziņa") {
  const int employee = Hire({.surname = surname, .unit = "Veikals"});
  TimeSheet sheet = AprilSheet();
  WorkTimeStrings worked;
  for (int day = 1; day <= 30; ++day) {
    worked.SetDay(day, {.start_hour = from, .end_hour = to, .end_minutes = minutes_to});
  }
  Params values = worked.Values();
  values.insert(values.end(), {{"TXT1", sheet.days}, {"MINUTES", sheet.minutes}});
  AddEvent(employee, EventKind::TimeSheet, values);
  return employee;
}

TEST_F(WorkTimeReports, RuleCheckerFindsTheOpeningTimeThatNobodyCovered) {
  OpenTheShop();
  HireInTheShop(8, 12);
  HireInTheShop(12, 17, 30);
  EXPECT_TRUE(CheckWorkingTime(April(1), {}).empty());

  HireInTheShop(7, 10);  // Early, which is no gap.
  ChangeRow("N_KADRI", Db().SelectOne("SELECT MIN(isn) AS k FROM n_kadri").Int("K"),
            {{"DAT_LIDZ", QDate(2024, 3, 31)}});  // 10:00 to 12:00 is left open.
  const std::vector<WorkTimeWarning> warnings = CheckWorkingTime(April(1), {});
  ASSERT_EQ(warnings.size(), 44);
  EXPECT_EQ(warnings[0].text,
            "01.04.2024 ir nostrādāts nepietiekams filiāles darba laiks (Pilns darba laiks: "
            "8:00-17:00)");
  EXPECT_EQ(warnings[1].text,
            "01.04.2024 ir pārsniegts filiāles darba laiks (Pilns darba laiks: 8:00-17:00)");
  EXPECT_EQ(warnings[0].unit, "Veikals");

  Window& dialog = ShowAnew(CheckKluduSaraksts(nullptr));
  const Printed printed = ReadPreview([&] { Click(dialog, "VeidotBtn"); });
  EXPECT_EQ(printed.title, "Brīdinājumu kopsavilkums (01.04.2024-30.04.2024)");
  printed.Snapshot("worktime_warnings");
}

TEST_F(WorkTimeReports, RuleCheckerKeepsEachGapLeftBetweenShifts) {
  OpenTheShop();
  // Two shifts inside the opening time, each splitting what is left open, come first.
  HireInTheShop(10, 11, 0, "A");
  HireInTheShop(13, 14, 0, "B");
  HireInTheShop(8, 10, 0, "C");
  HireInTheShop(14, 17, 0, "D");
  const std::vector<WorkTimeWarning> warnings = CheckWorkingTime(April(1), {});
  ASSERT_EQ(warnings.size(), 22);  // 11:00 to 13:00 of each working day.
  EXPECT_EQ(warnings[0].kind, WorkTimeWarning::Kind::Understaffed);
  HireInTheShop(11, 13, 0, "E");
  EXPECT_TRUE(CheckWorkingTime(April(1), {}).empty());
}

TEST_F(WorkTimeReports, RuleCheckerKeepsANightOpenUntilTheMorning) {
  struct {
    const char* who;
    int from, to;
    std::optional<WorkTimeWarning::Kind> kind;  // Of a warning on each of the 22 working days.
  } cases[] = {
      {"nobody", 0, 0, WorkTimeWarning::Kind::Understaffed},
      {"the night through", 22, 6, std::nullopt},
      {"an hour early and an hour late", 21, 7, WorkTimeWarning::Kind::OutsideOpening},
      {"the evening only", 22, 23, WorkTimeWarning::Kind::Understaffed},
  };
  OpenTheShop(22, 6);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    const int employee = c.from == 0 ? 0 : HireInTheShop(c.from, c.to, 0, c.who);
    const std::vector<WorkTimeWarning> warnings = CheckWorkingTime(April(1), {});
    if (!c.kind) {
      EXPECT_TRUE(warnings.empty());
    } else {
      ASSERT_EQ(warnings.size(), 22);
      EXPECT_EQ(warnings[0].kind, *c.kind);
      EXPECT_THAT(warnings[0].text.toStdString(), testing::StartsWith("01.04.2024 ir "));
      EXPECT_THAT(warnings[0].text.toStdString(),
                  testing::EndsWith("(Pilns darba laiks: 22:00-6:00)"));
    }
    if (employee != 0) ChangeRow("N_KADRI", employee, {{"DAT_LIDZ", QDate(2024, 3, 31)}});
  }
}

TEST_F(WorkTimeReports, RuleCheckerClosesAUnitAtMidnight) {
  struct {
    const char* who;
    int to;
    size_t warnings;  // Of working outside the opening time, one on each working day.
  } cases[] = {{"until midnight", 24, 0}, {"an hour past it", 1, 22}};
  OpenTheShop(16, 24);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    const int employee = HireInTheShop(16, c.to, 0, c.who);
    const std::vector<WorkTimeWarning> warnings = CheckWorkingTime(April(1), {});
    ASSERT_EQ(warnings.size(), c.warnings);
    for (const WorkTimeWarning& warning : warnings) {
      EXPECT_EQ(warning.kind, WorkTimeWarning::Kind::OutsideOpening);
    }
    if (!warnings.empty()) {
      EXPECT_EQ(warnings[0].text,
                "01.04.2024 ir pārsniegts filiāles darba laiks (Pilns darba laiks: 16:00-24:00)");
    }
    ChangeRow("N_KADRI", employee, {{"DAT_LIDZ", QDate(2024, 3, 31)}});
  }
}

TEST_F(WorkTimeReports, RuleCheckerCountsTheDaysAwayOnce) {
  // Sick from 25 March to 5 April: 5 days of April away, so the limit is 25 / 7 x 8 + 176, 204.57.
  struct {
    const char* who;
    std::optional<int> hours;  // A day of his own sheet, or none kept.
    QStringList warnings;
  } cases[] = {
      {"Plāns", std::nullopt, {}},  // The plan's 176 hours.
      {"Ozols", 8, {}},             // 136 hours on his sheet, and 40 for the days away.
      {"Kalns", 10, {"Pārsniegtas pieļaujamās virsstundas par 5,43 stundām!"}},  // 170 and 40.
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    const int employee = Hire({.surname = c.who});
    AddEvent(employee, EventKind::SickLeave,
             {{"KODS", 0}, {"DAT_S", QDate(2024, 3, 25)}, {"DAT_B", April(5)}});
    if (c.hours) {
      TimeSheet sheet = AprilSheet(*c.hours);
      for (int day = 1; day <= 5; ++day) sheet.SetDay(day, {DayCode::SickA});
      AddSheet(employee, sheet);
    }
    QStringList texts;
    for (const WorkTimeWarning& warning : CheckWorkingTime(April(1), {})) {
      if (warning.kind == WorkTimeWarning::Kind::Overtime) texts << warning.text;
    }
    EXPECT_EQ(texts, c.warnings);
    ChangeRow("N_KADRI", employee, {{"DAT_LIDZ", QDate(2024, 3, 31)}});
  }
}

TEST_F(WorkTimeReports, SickLeaveListKeepsEachEmployeeOwnDaysAndPay) {
  const int anna = Hire({.name = "Anna", .surname = "Liepa", .more = {{"TAB_NR", 7}}});
  const int other = Hire({.name = "Pēteris; \"Jr\"", .surname = "Ozols", .more = {{"TAB_NR", 7}}});
  const Params sheet_a = {{"KODS", 0}, {"DAT_S", April(8)}, {"DAT_B", April(17)}};
  AddEvent(anna, EventKind::SickLeave, sheet_a);
  AddEvent(anna, EventKind::SickLeave, {{"KODS", 0}, {"DAT_S", April(25)}, {"DAT_B", April(26)}});
  AddEvent(other, EventKind::SickLeave, sheet_a);
  AddEvent(other, EventKind::SickLeave, {{"KODS", 2}, {"DAT_S", April(2)}, {"DAT_B", April(3)}});
  // Sheet B from March into April; April is counted on the event's second month.
  TimeSheet march;
  for (int day = 1; day <= 31; ++day) march.SetDay(day, {WorkCode(8)});
  AddEvent(other, EventKind::SickLeave,
           {{"KODS", 1},
            {"DAT_S", QDate(2024, 3, 25)},
            {"DAT_B", April(5)},
            {"TXT1", march.days},
            {"TXT1_MEN2", AprilSheet().days}});
  AddPayLine(anna, {.code = "02", .amount = 275, .days = 8});
  AddPayLine(other, {.code = "02", .amount = 300.5, .days = 9});
  AddPayLine(other, {.code = "02", .amount = 99, .days = 1, .month_offset = -1});

  EXPECT_EQ(FromWindows1257(SickLeaveFile(ReadSickLeaveLines(April(1)))),
            "1;Anna Liepa;7;08.04.2024;17.04.2024;8;275;;;;\r\n"
            "2;Anna Liepa;7;25.04.2024;26.04.2024;;;;;;\r\n"
            "3;\"Pēteris; \"\"Jr\"\" Ozols\";7;08.04.2024;17.04.2024;9;300,5;25.03.2024;"
            "05.04.2024;5;\r\n");

  // A sheet B two months on is counted on his planned days: 1-5 and 8-10 April.
  const int third = Hire({.surname = "Kalns"});
  AddEvent(third, EventKind::SickLeave,
           {{"KODS", 1},
            {"DAT_S", QDate(2024, 2, 20)},
            {"DAT_B", April(10)},
            {"TXT1", march.days},
            {"TXT1_MEN2", march.days}});
  EXPECT_EQ(ReadSickLeaveLines(April(1)).back().b_days, 8);

  Window& dialog = ShowAnew(CheckSlimLapuAtsk(nullptr));
  const QString path = folder.File("lapas.csv");
  user.WillChoose(path);
  user.Expect("Fails izveidots!!!");
  Click(dialog, "BitBtn1");
  EXPECT_TRUE(ReadWholeFile(path).startsWith("1;Anna Liepa;7;"));
  const Printed printed = ReadPreview([&] { Click(dialog, "VeidotBitBtn"); });
  EXPECT_EQ(printed.title, "Darba nespējas lapas - 2024.g. Aprīlis");
  EXPECT_TRUE(printed.Has("300,5"));
  printed.Snapshot("sick_leave_list");
  // The spreadsheet repeats what the printout leaves out.
  EXPECT_EQ(WorkbookLines(UserDataFolder() + "/temp/SlimLapuAtskaite.XLS").value(3),
            "'2'|'Anna Liepa'|'7'|'25.04.2024'|'26.04.2024'|8|275|||0");
}

TEST_F(WorkTimeReports, OvertimeListsTheMonthsOwnOvertimeOnly) {
  const int anna = Hire({.name = "Anna",
                         .surname = "Liepa",
                         .more = {{"VIRSST_FROM", QDate(2024, 1, 1)}, {"VIRSST_TO", April(30)}}});
  AddPayLine(anna, {.code = "VS", .amount = 50.5, .hours = 4});
  AddPayLine(anna,
             {.code = "VS", .amount = 30, .hours = 2, .more = {{"DATUMS", QDate(2024, 3, 1)}}});
  Hire({.surname = "Kalniņš",
        .more = {{"VIRSST_FROM", QDate(2024, 1, 1)}, {"VIRSST_TO", April(29)}}});

  Window& dialog = ShowAnew(CheckVirsstunduAtsk(nullptr));
  Choose(dialog, "RadioGroup1", "Kam atskaites periodā beidzas virstundu periods");
  Choose(dialog, "RadioGroup2", "Izvērstā forma");
  const Printed expanded = ReadPreview([&] { Click(dialog, "VeidotBitBtn"); });
  EXPECT_EQ(expanded.title, "Darbinieku virsstundu periods - 2024.g. Aprīlis");
  EXPECT_EQ(expanded.LineWith("Kopā:"), "Kopā: | 50,5");
  EXPECT_THAT(expanded.LineWith("Liepa").toStdString(), HasSubstr("01.01.2024 - 30.04.2024"));
  EXPECT_FALSE(expanded.Has("Kalniņš"));  // He has no pay line of the month.
  expanded.Snapshot("overtime_expanded");
  EXPECT_EQ(WorkbookLines(UserDataFolder() + "/temp/VirsstunduAtskaite_izversta.XLS").mid(2),
            QStringList({"'1'|'Liepa'|'Anna'|'010190-12345'|'01.01.2024 - 30.04.2024'|4|50.5",
                         "|'Kopā:'||||0|50.5"}));

  // A fraction of an hour or of a euro is printed, though it is 0 as a whole number.
  AddPayLine(Hire({.surname = "Bērziņš"}), {.code = "VS", .amount = 0.4, .hours = 0.4});
  Choose(dialog, "RadioGroup1", "Kam atskaites periodā ir aprēķinātas virsstundas");
  EXPECT_THAT(ReadPreview([&] { Click(dialog, "VeidotBitBtn"); }).LineWith("Bērziņš").toStdString(),
              testing::EndsWith("| 0,4 | 0,4"));

  Choose(dialog, "RadioGroup1", "Kam atskaites periodā beidzas virstundu periods");
  Choose(dialog, "RadioGroup2", "Summārā forma");
  const Printed summary = ReadPreview([&] { Click(dialog, "VeidotBitBtn"); });
  EXPECT_TRUE(summary.Has("Kalniņš"));
  EXPECT_FALSE(summary.Has("Kopā:"));
  summary.Snapshot("overtime_summary");
}

TEST_F(WorkTimeReports, VacationScheduleShadesTheDaysOfRegularVacation) {
  const int anna = Hire({.name = "Anna", .surname = "Liepa"});
  AddEvent(anna, EventKind::Vacation,
           {{"KODS1", 0}, {"DAT_S", April(22)}, {"DAT_B", QDate(2024, 5, 5)}});
  AddEvent(anna, EventKind::Vacation, {{"KODS1", 3}, {"DAT_S", April(2)}, {"DAT_B", April(3)}});
  const Printed printed = ReadPreview([] { ShowVacationSchedule(nullptr, April(1)); });
  EXPECT_EQ(printed.title, "Atvaļinājumu grafiks par 2024.gada Aprīli");
  EXPECT_THAT(printed.LineWith("01 | 02 |").toStdString(), testing::EndsWith("| 29 | 30"));
  EXPECT_FALSE(printed.Has("31"));
  QStringList shaded;
  for (const print::Page& page : printed.pages) {
    for (const print::Band& band : page.bands) {
      for (const print::Item& item : band.items) {
        if (item.fill == qRgb(192, 192, 192)) shaded << item.text;
      }
    }
  }
  EXPECT_EQ(shaded.size(), 9);
  printed.Snapshot("vacation_schedule");
}

TEST_F(WorkTimeReports, AnEmptyVacationScheduleShowsEveryDayHeader) {
  for (const QDate month : {QDate(2024, 2, 1), April(1)}) {
    SCOPED_TRACE(month.month());
    const Printed printed =
        ReadPreview([&] { ShowVacationSchedule(nullptr, month, "n_kadri.isn < 0"); });
    EXPECT_THAT(printed.LineWith("01 | 02 |").toStdString(), testing::EndsWith("| 29 | 30 | 31"));
    if (month == April(1)) printed.Snapshot("vacation_schedule_empty");
  }
}

}  // namespace
}  // namespace meldrux
