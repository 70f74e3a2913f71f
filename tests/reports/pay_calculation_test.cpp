#include "reports/worktime/pay_calculation.h"
#include "core/event_kind.h"
#include "core/worktime/employee_work_time.h"
#include "payroll/calculation_run.h"
#include "payroll/closing.h"
#include "platform/formats/latvian.h"
#include "reports/worktime/ui/launchers.h"
#include "reports/worktime/vacation_reserve.h"
#include "support/payroll_fixture.h"
#include "support/printouts.h"
#include "support/readers.h"
#include "support/windows.h"

namespace meldrux {
namespace {

using testing::HasSubstr;

QDate April(int day) { return {2024, 4, day}; }
QDate May(int day) { return {2024, 5, day}; }

// The unused-vacation report in that form, of that month (by default the open one).
Printed PrintReserve(const QString& form, const QString& month = {}) {
  Window& dialog = *VacationReport_Load(nullptr);
  dialog.hide();
  dialog.Show();
  if (!month.isEmpty()) Choose(dialog, "cmbMonth", month);
  Choose(dialog, "rgForm", form);
  Printed printed = ReadPreview([&] { Click(dialog, "VeidotBitBtn"); });
  dialog.close();
  return printed;
}

// April 2024 is open; Anna earned 1050 for 21 days and 168 hours in each of the six months
// before it. The calendar has no public holidays.
class PayCalculation : public PayrollTest {
 protected:
  PayCalculation() : PayrollTest(April(1)) {
    SetCompany();
    for (int back = 1; back <= 6; ++back) {
      AddClosedMonth(anna, AddMonths(April(1), -back), {{"01", 1050, 21, 168}});
    }
  }

  // As the save leaves it: with the time sheets of its months as they stood without it.
  int AddAbsence(EventKind kind, const Period& days, const Params& more = {}) {
    const TimeSheet first = GetKadriTabele(anna, {.month = days.from});
    const TimeSheet next = GetKadriTabele(anna, {.month = AddMonths(MonthStart(days.from), 1)});
    Params values = {{"DAT_S", days.from},          {"DAT_B", days.to},
                     {"DATUMS", April(1)},          {"TXT1", first.days},
                     {"MINUTES", first.minutes},    {"TXT1_MEN2", next.days},
                     {"MINUTES_MEN2", next.minutes}};
    values.insert(values.end(), more.begin(), more.end());
    return AddEvent(anna, kind, values);
  }

  static QStringList Months(const std::vector<AverageMonth>& months) {
    QStringList shown;
    for (const AverageMonth& month : months) {
      shown << QString("%1 %2 %3")
                   .arg(month.month.toString("MM.yyyy"))
                   .arg(month.days)
                   .arg(month.earnings);
    }
    return shown;
  }

  const int anna = Hire({.name = "Anna", .surname = "Liepa", .salary = 1050});
};

TEST_F(PayCalculation, AVacationShowsTheMonthsOfItsAverageAndItsPayByMonth) {
  const int vacation =
      AddAbsence(EventKind::Vacation, {April(22), May(3)}, {{"KODS1", VacationKind::Annual}});
  const Printed printed = ReadPreview([&] { Atv_Slim_aprekins_Load(nullptr, vacation); });
  printed.Snapshot("vacation_pay_calculation");
  EXPECT_EQ(printed.title, "ATVAĻINĀJUMA APMAKSAS APRĒĶINS");
  EXPECT_THAT(printed.LineWith("KOPĀ:").toStdString(),
              HasSubstr("126,00 | 6300,00 | 0,00 | 6300,00"));
  EXPECT_TRUE(printed.Has("Vidējā izpeļņa dienā | 50"));
  EXPECT_THAT(printed.LineWith("Aprīlis").toStdString(),
              HasSubstr("7,00 | dienas | summa, EUR | 350"));
  EXPECT_THAT(printed.LineWith("Maijs").toStdString(),
              HasSubstr("3,00 | dienas | summa, EUR | 150"));
  EXPECT_THAT(printed.LineWith("dienas kopā").toStdString(), HasSubstr("10,00 | kopā, EUR | 500"));
  EXPECT_THAT(printed.LineWith("kalendāro dienu").toStdString(),
              HasSubstr("12,00 | , no tām apmaksājamo dienu skaits | 10,00 | apmaksājamo stundu "
                        "skaits | 80,00"));

  const VacationPayCalculation stored = CalculateVacationPay({.event = StoredAbsence(vacation)});
  const QStringList six = {"03.2024 21 1050", "02.2024 21 1050", "01.2024 21 1050",
                           "12.2023 21 1050", "11.2023 21 1050", "10.2023 21 1050"};
  EXPECT_EQ(Months(stored.earnings.months), six);

  // Before it is saved, the form's row is shown with the time sheets as they are now.
  Row entered = StoredAbsence(vacation);
  for (const char* snapshot : {"TXT1", "MINUTES", "TXT1_MEN2", "MINUTES_MEN2"}) {
    entered.Set({snapshot, QVariant()});
  }
  const VacationPayCalculation unsaved = CalculateVacationPay({.event = entered, .unsaved = true});
  EXPECT_EQ(Months(unsaved.earnings.months), six);
  EXPECT_EQ(unsaved.amount, 500);
  EXPECT_EQ(unsaved.paid_hours, 80);

  // Once April is closed and May open, the vacation's months are still those before April.
  AddClosedMonth(anna, April(1), {{"01", 2000, 21, 168}});
  MoveOpenMonth(May(1));
  const VacationPayCalculation later = CalculateVacationPay({.event = StoredAbsence(vacation)});
  EXPECT_EQ(Months(later.earnings.months), six);
  EXPECT_EQ(later.average.daily, 50);
}

// Of a vacation over three months, only the first two have time sheets to pay hours by; the third
// counts its schedule's days.
TEST_F(PayCalculation, AVacationOverThreeMonthsPaysTheThirdByItsDays) {
  AddClosedMonth(anna, April(1), {{"01", 1050, 21, 168}});
  MoveOpenMonth(May(1));
  const int vacation = AddAbsence(EventKind::Vacation, {May(20), QDate(2024, 7, 10)},
                                  {{"KODS1", VacationKind::Annual}});
  struct {
    const char* by;
    VacationDays days;
    std::vector<double> paid, hours;
    std::vector<double> amounts;
  } cases[] = {
      {"working days", VacationDays::Working, {10, 20, 8}, {80, 160, 0}, {500, 1000, 400}},
      // Four calendar weeks hold twenty days.
      {"calendar days",
       VacationDays::Calendar,
       {8.57, 21.43, 8},
       {68.56, 171.44, 0},
       {428.5, 1071.5, 400}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.by);
    ChangeRow("N_DGR", 1, {{"ATV_VEIDS", c.days}});
    const VacationPayCalculation pay = CalculateVacationPay({.event = StoredAbsence(vacation)});
    ASSERT_EQ(pay.parts.size(), 3u);
    for (size_t month = 0; month < 3; ++month) {
      EXPECT_DOUBLE_EQ(pay.parts[month].days, c.paid[month]);
      EXPECT_DOUBLE_EQ(pay.parts[month].hours, c.hours[month]);
      EXPECT_DOUBLE_EQ(pay.parts[month].amount, c.amounts[month]);
    }
    EXPECT_EQ(pay.calendar_days, 52);
    EXPECT_EQ(pay.amount, 1900);
  }
}

// Entered for May while April is open: its days are counted on May's time sheet, not April's, on
// which the 4th and the 5th are working days.
TEST_F(PayCalculation, AnAbsenceBeingEnteredForALaterMonthCountsThatMonthsDays) {
  SetRates({{"PR_SL1", 0}, {"PR_SL2", 75}, {"PR_SL3", 80}, {"PR_SL4", 80}});
  const Row entered = Row::Of({{"ISKADRI", anna},
                               {"DAT_1", QVariant()},
                               {"DAT_2", QVariant()},
                               {"DAT_S", May(4)},
                               {"DAT_B", May(12)},
                               {"KODS", SickSheetKind::A},
                               {"KODS5", 1}});
  const VacationPayCalculation vacation = CalculateVacationPay({.event = entered, .unsaved = true});
  ASSERT_EQ(vacation.parts.size(), 1u);
  EXPECT_EQ(vacation.paid_days, 5);
  EXPECT_EQ(vacation.paid_hours, 40);

  // Saturday and Sunday are the sheet's first two days; the 6th is its third.
  const SickPayCalculation sheet = CalculateSickPay({.event = entered, .unsaved = true});
  EXPECT_FALSE(sheet.days[1].working);
  EXPECT_EQ(sheet.days[2].amount, 37.5);
  EXPECT_EQ(sheet.amount, 197.5);
}

TEST_F(PayCalculation, ANewcomersVacationCountsTheEstimateOfItsMonth) {
  const int newcomer = Hire({.name = "Jānis", .surname = "Ozols", .salary = 1100});
  AddClosedMonth(newcomer, QDate(2024, 3, 1), {{"01", 1000, 20, 160}});
  const int entered =
      AddEvent(newcomer, EventKind::Vacation, {{"DAT_S", April(15)}, {"DAT_B", April(19)}});
  const VacationPayCalculation pay =
      CalculateVacationPay({.event = StoredAbsence(entered), .unsaved = true});
  // The ten working days before the 15th, at a twenty-second of the salary each: 500 in all.
  EXPECT_EQ(Months(pay.earnings.months), QStringList({"04.2024 10 500", "03.2024 20 1000"}));
  EXPECT_TRUE(pay.earnings.months.front().estimate);
  EXPECT_EQ(pay.earnings.months.front().calendar_days, 10);
  EXPECT_EQ(pay.average.daily, 50);
}

TEST_F(PayCalculation, ASickSheetPaysItsEmployersDaysAtTheirRates) {
  SetRates({{"PR_SL1", 0}, {"PR_SL2", 75}, {"PR_SL3", 80}, {"PR_SL4", 80}});
  const int sheet = AddAbsence(EventKind::SickLeave, {April(8), April(17)},
                               {{"KODS", SickSheetKind::A}, {"KODS5", 1}});
  const Printed printed = ReadPreview([&] { Atv_Slim_aprekins2_Load(nullptr, sheet); });
  printed.Snapshot("sick_pay_calculation");
  QStringList days;
  for (const QString& line : printed.Lines()) {
    if (line.contains(QRegularExpression("^\\d\\d\\.04\\.2024 \\| "))) days << line;
  }
  EXPECT_THAT(days, testing::ElementsAre("08.04.2024 | 8 | -", "09.04.2024 | 8 | 37,50",
                                         "10.04.2024 | 8 | 37,50", "11.04.2024 | 8 | 40,00",
                                         "12.04.2024 | 8 | 40,00", "13.04.2024 | - | -",
                                         "14.04.2024 | - | -", "15.04.2024 | 8 | 40,00",
                                         "16.04.2024 | 8 | 40,00", "17.04.2024 | 8 | 40,00"));
  EXPECT_THAT(printed.LineWith("vid.izpeļņa 75%").toStdString(),
              HasSubstr("37,50 | vid.izpeļņa 80% | 40,00"));
  EXPECT_THAT(printed.LineWith("apmaksājamām dienām").toStdString(), HasSubstr("8,00 | 275,00"));

  // A continuation sheet goes on from the employer's fourth day.
  ChangeRow("A_IZM", sheet, {{"KODS5", 4}});
  const SickPayCalculation continued = CalculateSickPay({.event = StoredAbsence(sheet)});
  EXPECT_FALSE(continued.days[2].date.isValid());
  EXPECT_EQ(continued.days[3].date, April(8));
  EXPECT_EQ(continued.days[3].amount, 40);
}

TEST_F(PayCalculation, TheAverageEarningsListTheirMonths) {
  const Printed printed = ReadPreview([&] { VidVuduPrintout_Load(nullptr, anna, April(22)); });
  printed.Snapshot("average_earnings");
  EXPECT_TRUE(printed.Has("Liepa Anna"));
  EXPECT_THAT(printed.LineWith("KOPĀ:").toStdString(), HasSubstr("126 | 1008,00 | 6300,00"));
  EXPECT_TRUE(printed.Has("VIDĒJĀ IZPEĻŅA DIENĀ: | 50"));
  EXPECT_TRUE(printed.Has("VIDĒJĀ IZPEĻŅA STUNDĀ: | 6,25"));

  // One month tells no hours.
  SetRates({{"MEN_VA", 1}});
  const AverageListing one = ListAverageEarnings({anna}, {.date = April(22)}).front();
  EXPECT_EQ(one.earnings.months.size(), 1u);
  EXPECT_EQ(one.hours, 0);
}

TEST_F(PayCalculation, TheAverageEarningsShowTheMonthsTheirWindowMovedPast) {
  // Only vacation money in the six months before April, and a salary in the two before those.
  const int kalns = Hire({.name = "Jānis", .surname = "Kalns"});
  for (int back = 1; back <= 8; ++back) {
    AddClosedMonth(kalns, AddMonths(April(1), -back),
                   {back <= 6 ? TestPayLine{"04", 500, 20} : TestPayLine{"01", 1000, 20, 160}});
  }
  const Printed printed = ReadPreview([&] { VidVuduPrintout_Load(nullptr, kalns, April(1)); });
  printed.Snapshot("average_earnings_moved_back");
  QStringList months;
  for (const QString& line : printed.Lines()) {
    if (line.size() > 10 && line[2] == u'.' && line[5] == u'.') months << line.left(10);
  }
  EXPECT_EQ(months, QStringList({"01.03.2024", "01.02.2024", "01.01.2024", "01.12.2023",
                                 "01.11.2023", "01.10.2023", "01.09.2023", "01.08.2023"}));
  // September and August 2023 alone count: 21 and 23 working days.
  EXPECT_EQ(printed.LineWith("KOPĀ:"), "KOPĀ: | 40 | 320,00 | 2000,00 | 44");
  EXPECT_TRUE(printed.Has("VIDĒJĀ IZPEĻŅA DIENĀ: | 50"));
}

TEST_F(PayCalculation, TheAverageEarningsWithNoMonthThatCountsFallBackOnTheMinimumWage) {
  // Only vacation money in the eight months before April: the window moves back past them all.
  SetRates({{"VID_DD_SK", 21}, {"MIN_VUDU", 780}});
  const int kalns = Hire({.name = "Jānis", .surname = "Kalns"});
  for (int back = 1; back <= 8; ++back) {
    AddClosedMonth(kalns, AddMonths(April(1), -back), {{"04", 500}});
  }
  const Printed printed = ReadPreview([&] { VidVuduPrintout_Load(nullptr, kalns, April(1)); });
  printed.Snapshot("average_earnings_none_counted");
  EXPECT_TRUE(printed.Has("01.03.2024 | 0 | 0 | 0,00 | 21"));
  EXPECT_TRUE(printed.Has("01.08.2023 | 0 | 0 | 0,00 | 23"));
  // 21 usual days of 8 hours, and the minimum wage over them: 780 / 21 / 8.
  EXPECT_EQ(printed.LineWith("KOPĀ:"), "KOPĀ: | 21 | 168 | 780,00");
  EXPECT_TRUE(printed.Has("VIDĒJĀ IZPEĻŅA STUNDĀ: | 4,64"));
}

TEST_F(PayCalculation, TheReserveValuesTheUnusedDaysAtTheCalculationsAverage) {
  SetRates({{"SN_UZN", 23.59}, {"P_SN_UZN", 20}, {"I_SN_UZN", 21}});
  ChangeRow("N_KADRI", anna, {{"VAC_DAYS_END", 10.5}});
  AddPayLine(anna, {"01", 1050, 21, 168});
  const int pensioner = Hire({.name = "Pēteris",
                              .surname = "Zariņš",
                              .more = {{"PENSIONARS", "T"}, {"INVALIDS", 1}, {"VAC_DAYS_END", 2}}});
  for (int back = 1; back <= 6; ++back) {
    AddClosedMonth(pensioner, AddMonths(April(1), -back), {{"01", 1000, 20, 160}});
  }
  AddPayLine(pensioner, {"01", 1000, 20, 160});

  Window& dialog = *VacationReport_Load(nullptr);
  dialog.hide();
  dialog.Show();
  Snapshot(dialog, "fmVacationReport");
  Choose(dialog, "rgForm", "Izvērsta");
  const Printed printed = ReadPreview([&] { Click(dialog, "VeidotBitBtn"); });
  printed.Snapshot("vacation_reserve_detailed");
  EXPECT_EQ(printed.title, "Neizmantotie atvaļinājumi (2024. g. aprīlis)");
  EXPECT_THAT(printed.LineWith("Anna Liepa").toStdString(),
              HasSubstr("10,50 | 0,00 | 50,00 | 525,00 | 123,85 | 648,85"));
  // The pensioner's rate comes before the disability's: 100 + 20 %.
  EXPECT_THAT(printed.LineWith("Pēteris Zariņš").toStdString(),
              HasSubstr("100,00 | 20,00 | 120,00"));
  EXPECT_THAT(printed.LineWith("Pavisam kopā:").toStdString(),
              HasSubstr("625,00 | 143,85 | 768,85"));
  // Under the sheet's name and the columns' names, a line for each printed line.
  const QStringList sheet =
      WorkbookLines(UserDataFolder() + "/temp/NeizmantotieAtvalinajumi_izversta.XLS").mid(2);
  EXPECT_EQ(
      sheet,
      QStringList({"'Administrācija'|0|0|0|0|0|0|0", "'Anna Liepa'|0|10.5|0|50|525|123.85|648.85",
                   "'Pēteris Zariņš'|0|2|0|50|100|20|120", "'Kopā:'|0|12.5|0|0|625|143.85|768.85",
                   "'Pavisam kopā:'|0|12.5|0|0|625|143.85|768.85"}));

  Choose(dialog, "rgForm", "Summāra");
  const Printed summary = ReadPreview([&] { Click(dialog, "VeidotBitBtn"); });
  summary.Snapshot("vacation_reserve_summary");
  EXPECT_TRUE(summary.Has("Kopā:"));
  dialog.close();
}

TEST_F(PayCalculation, TheReserveOfANewcomerIsWhatTheCalculationStored) {
  const int newcomer = Hire({.name = "Jānis",
                             .surname = "Ozols",
                             .salary = 1100,
                             .from = April(10),
                             .more = {{"VAC_DAYS_START", 4}}});
  user.AnswerOthers(Answer::Yes);
  ASSERT_TRUE(AprVudu());
  const std::vector<VacationReserveRow> rows = ReadVacationReserve(April(1), {});
  const auto printed = std::ranges::find(rows, QString("Jānis Ozols"), &VacationReserveRow::name);
  ASSERT_NE(printed, rows.end());
  EXPECT_GT(printed->average, 0);
  EXPECT_EQ(RoundTo(4 * printed->average, 2), RowOf("N_KADRI", newcomer).Double("VAC_AMT_START"));
}

// 8.00 an hour for eight hours a day from 1 February: February's and March's 168 hours each and
// April's 176, 512 hours over 64 days, are 64.00 a day, and the two months have earned him 3.334
// days. Once April is closed its reserve shows them at that: 213.38, and 23.59 % of it, 50.34.
TEST_F(PayCalculation, AClosedMonthShowsTheReserveItArchived) {
  SetRates({{"SN_UZN", 23.59}});
  const int newcomer = Hire({.name = "Jānis",
                             .surname = "Ozols",
                             .salary = 8,
                             .hourly = true,
                             .from = QDate(2024, 2, 1),
                             .more = {{"VAC_DAYS_START", 3.334}}});
  AddClosedMonth(newcomer, QDate(2024, 2, 1), {{"01", 1344, 21, 168}}, {{"VAC_DAYS_END", 1.667}});
  AddClosedMonth(newcomer, QDate(2024, 3, 1), {{"01", 1344, 21, 168}}, {{"VAC_DAYS_END", 3.334}});
  user.AnswerOthers(Answer::Yes);
  ASSERT_TRUE(AprVudu());
  user.Expect("Noslēgt tekošo mēnesi?", Answer::Yes);
  user.Expect("NOSLĒGŠANA!", Answer::Ok);
  ASSERT_TRUE(NoslVudu());

  const Printed printed = PrintReserve("Summāra", "Aprīlis, 2024");
  printed.Snapshot("vacation_reserve_archived");
  EXPECT_THAT(printed.LineWith("Jānis Ozols").toStdString(),
              HasSubstr("3,33 | 213,38 | 50,34 | 5,00"));
}

// July 2026 is open: 23 working days, 10 of them before the 15th. A newcomer at 10.00 an hour on a
// schedule that averages by the hour earned 1300 for 20 days and 130 hours in June.
class NewcomersAverage : public PayrollTest {
 protected:
  NewcomersAverage() : PayrollTest(July(1)) {
    SetCompany();
    ChangeRow("N_DGR", 1, {{"ST", AverageKind::Hourly}});
    AddClosedMonth(newcomer, QDate(2026, 6, 1), {{"01", 1300, 20, 130}});
  }

  static QDate July(int day) { return {2026, 7, day}; }

  const int newcomer = Hire({.name = "Jānis",
                             .surname = "Ozols",
                             .salary = 10,
                             .hourly = true,
                             .from = QDate(2026, 6, 1)});
};

// From the 1st June alone, 6.50 hours a day; from the 15th also July's 80 hours of 10 days, 7.00;
// with no date, as the reserve asks, all of July, 314 hours over 43 days, 7.30: by the month's end
// he has earned 1.667 days, 121.69 at 73.00.
TEST_F(NewcomersAverage, IsPrintedAsTheVacationFormAndTheReserveTakeIt) {
  for (const auto& [day, daily] : {std::pair{1, "65"}, {15, "70"}}) {
    const Printed printed =
        ReadPreview([&] { VidVuduPrintout_Load(nullptr, newcomer, July(day)); });
    SCOPED_TRACE(day);
    EXPECT_TRUE(printed.Has(QString("VIDĒJĀ IZPEĻŅA DIENĀ: | ") + daily));
    EXPECT_TRUE(printed.Has("VIDĒJĀ IZPEĻŅA STUNDĀ: | 10,00"));
  }

  user.AnswerOthers(Answer::Yes);
  ASSERT_TRUE(AprVudu());
  const Printed printed = PrintReserve("Izvērsta");
  printed.Snapshot("vacation_reserve_newcomer");
  EXPECT_THAT(printed.LineWith("Jānis Ozols").toStdString(),
              HasSubstr("| 1,67 | 0,00 | 73,00 | 121,69 |"));
}

}  // namespace
}  // namespace meldrux
