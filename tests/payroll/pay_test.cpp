#include "core/worktime/rebuild_timesheets.h"
#include "events/absence_split.h"
#include "events/event_rules.h"
#include "payroll/calculation_case.h"
#include "payroll/day_counts.h"

namespace meldrux {
namespace {

// With no taxes in the way, the lines show the pay alone.
class Pay : public CalculationCases {
 protected:
  Pay() {
    Db().Execute("UPDATE N_SIFRS SET IEN_NOD = 'F', SOC_NOD = 'F'");
    Db().Commit();
  }

  static void SetSchedule(const Params& values) { ChangeRow("N_DGR", 1, values); }
  static void Post(int k, const Period& period) {
    AddEvent(k, EventKind::Posting,
             {{"KODS", UnitNamed("Cehs")}, {"DAT_S", period.from}, {"DAT_B", period.to}});
  }
  // At 50 a day and 6.25 an hour.
  static void PayHalfAYear(int k) {
    for (int back = 1; back <= 6; ++back) {
      AddClosedMonth(k, AddMonths(Mar(1), -back),
                     {{.code = "01", .amount = 1000, .days = 20, .hours = 160}});
    }
  }
  static void AddPiecework(int k, int price_kind, double price, int per, double pieces) {
    const int item = AddRow("N_GABDAR", {{"NOS", "Kaste"},
                                         {"ISSIFRS", PayCodeKey("03")},
                                         {"CENA", price},
                                         {"SKAITS", per},
                                         {"PROC_VUDU", price_kind}});
    AddPayment(k, "03", 0, {{"KODS2", 3}, {"KODS3", item}, {"SUMMA1", pieces}});
  }
};

// 50 a day and 6.25 an hour in March.
const TestEmployee k1050{.salary = 1050};
const TestEmployee kNoSalary{.salary = 0};

TEST_F(Pay, ForWorkingTime) {
  const auto sheet = [](Params totals) { return [totals](int k) { AddTimeSheet(k, totals); }; };
  const Params raise = {{"NEW_VUDU", 1260}, {"NEW_VUDU_DAT", Mar(11)}};
  Check({
      {"hired on the 11th",
       {.salary = 1050, .from = Mar(11)},
       {},
       "01 750",
       {{"NOSTR_DD", 15}, {"NEAPM_DD", 6}, {"VAC_DAYS_END", 1.133}}},
      {"by the hour, with a third decimal",
       {.salary = 5.12, .hourly = true, .more = {{"ZIME3", 5}}},
       {},
       "01 861"},
      {"below the minimum hourly rate",
       {.salary = 3, .hourly = true},
       [](int) {
         SetRates({{"MIN_LIKME", 4.5}});
       },
       "01 756"},
      {"a salary by hours", {.more = {{"PEC_ST", 1}}}, sheet({{"SUMMA1", 100}}), "01 595.2"},
      {"half a workload, given fewer hours",
       {.more = {{"PEC_ST", 1}}},
       [](int k) {
         SetSchedule({{"NOT_DARBA_LAIKA_VEIDS", 2}, {"NOT_DARBA_LAIKA_SLODZE", 0.5}});
         AddTimeSheet(k, {{"SUMMA1", 70}, {"SUMMA2", 8.4}});
       },
       "01 1000; NS 50"},
      {"a raise on the 11th", {.salary = 1050, .more = raise}, {}, "01 900; 01 300"},
      {"night, holiday and overtime hours",
       k1050,
       sheet({{"SUMMA2", 8}, {"SUMMA3", 4}, {"SUMMA4", 2}}),
       "01 1050; NS 25; SS 25; VS 12.5",
       {{"NOSTR_ST", 168}, {"VUDU_NST", 25}}},
      {"overtime at the year's average month",
       {.salary = 1048},
       [](int k) {
         SetSchedule({{"VIRSST_APR_VEIDS", 2}});  // 262 days of 8 hours.
         AddTimeSheet(k, {{"SUMMA4", 10}});
       },
       "01 1048; VS 60"},
      {"a paid holiday", {.salary = 5, .hourly = true}, sheet({{"KODS2", 1}}), "ASD 40; 01 840"},
      {"topped up to the minimum wage",
       {.salary = 525, .from = Mar(11)},
       [](int) {
         SetRates({{"MIN_VUDU_FIX", 1}});
       },
       "01 474.19"},
      {"posted for a week",
       k1050,
       [](int k) {
         Post(k, {Mar(4), Mar(10)});
         AddPayment(k, "PM", 210);
       },
       "01 800; 01 250; PM 160; PM 50",
       {{"NOSTR_DD", 21}}},
      {"unjustified absence",
       k1050,
       [](int k) {
         RebuildTimesheets(k, {.code = DayCode::Unjustified, .period = {Mar(4), Mar(5)}});
       },
       "01 950",
       {{"VAC_DAYS_END", 1.567}}},
      {"three days a week",
       k1050,
       [](int) {
         SetSchedule({{"NEP_SL", 1}, {"D3", "F"}, {"D5", "F"}});
       },
       "01 1050",
       {{"VAC_DAYS_END", 1}}},
      {"the opening balance is valued",
       {.more = {{"VAC_DAYS_START", 10}}},
       PayHalfAYear,
       "01 1000",
       {{"VAC_DAYS_END", 11.667}, {"VAC_AMT_START", 500}, {"VAC_TAX_AMT_START", 117.95}}},
      // A newcomer's average covers all of March, 168 hours over 21 days: 64.00 a day.
      {"a newcomer's balance is valued over his month",
       {.salary = 8, .hourly = true, .from = Mar(1), .more = {{"VAC_DAYS_START", 3}}},
       [](int) {
         SetSchedule({{"ST", AverageKind::Hourly}});
       },
       "01 1344",
       {{"VAC_AMT_START", 192}, {"VAC_TAX_AMT_START", 45.29}}},
      {"a newcomer's paid holiday at his average",
       {.salary = 1050, .from = Mar(1)},
       [](int k) {
         SetSchedule({{"ATT_VEIDS", AbsencePay::AverageEarnings}});
         AddTimeSheet(k, {{"KODS2", 1}});
       },
       "ASD 50; 01 1050"},
      {"a public holiday paid by its reason", k1050,
       [](int k) {
         AddHoliday(Mar(8));
         AddTimeSheet(k);
         AddAbsence(k, EventKind::JustifiedAbsence, {Mar(8), Mar(8)},
                    {{"KODS1", VacationKind::PaidHoliday}});
       },
       // Eight hours of a 21st day worked, and their holiday pay at 1050 / 159 hours.
       "01 1102.5; SS 52.83"},
      {"a balance reduced by hand",
       {.more = {{"VAC_DAYS_START", 10}, {"VAC_DAYS_END", 5}}},
       {},
       "01 1000",
       {{"VAC_DAYS_END", 5}}},
  });
  EXPECT_EQ(CountWeekdays(WholeMonth(Mar(1))), 21);
}

TEST_F(Pay, OvertimeIsSettledOnceAtTheEndOfItsPeriod) {
  const auto with_period = [](QDate from, QDate to) {
    return TestEmployee{.salary = 1050, .more = {{"VIRSST_FROM", from}, {"VIRSST_TO", to}}};
  };
  const auto work_a_saturday_in_february = [](int k) {
    DayString days = GetKadriTabele(k, {.month = Feb(1)}).days;
    days.SetCode(3, HolidayWorkCode(8));
    AddClosedMonth(k, Feb(1), {}, {{"TABELE", days}});
  };
  Check({
      {"ends now", with_period(Feb(1), Mar(31)), work_a_saturday_in_february, "01 1050; VS 50"},
      {"absences come off the norm", with_period(Feb(1), Mar(31)),
       [&](int k) {
         work_a_saturday_in_february(k);
         AddVacation(k, {Mar(4), Mar(8)});
       },
       "01 800; VS 50; 04 250"},
      {"goes on", with_period(Feb(1), Apr(30)),
       [](int k) {
         AddTimeSheet(k, {{"SUMMA4", 8}});
       },
       "01 1050"},
      {"ended and was not moved", with_period(Feb(1), Feb(29)), work_a_saturday_in_february,
       "01 1050"},
      {"the new time sheet keeps the holiday hours", with_period(Mar(1), Mar(31)),
       [](int k) {
         AddHoliday(Mar(29));
         const int shifts = AddRow("N_DGR", {{"DGR_NOS", "Piektdienas"},
                                             {"DGR_VEIDS", 0},
                                             {"STR_SV_D", 1},
                                             {"D6", "T"},
                                             {"S6", 24}});
         SetSchedule({{"S2", 1}, {"S3", 1}, {"S4", 1}, {"S5", 1}, {"S6", 1}, {"NEP_SL", 1}});
         ChangeRow("N_KADRI", k, {{"ISDGR", shifts}, {"VUDU", 1200}});
       },
       "01 1200; SS 240; VS 1000"},
  });
}

TEST_F(Pay, ForPaymentEvents) {
  const auto non_taxable = [](double paid_this_year) {
    return [=](int k) {
      SetRates({{"NEAPL_IEN", 1000}});
      ChangeRow("N_SIFRS", PayCodeKey("12"),
                {{"NEAPL_IEN", "T"}, {"ISN_RELATED", PayCodeKey("03")}});
      AddClosedMonth(k, Feb(1), {{"12", paid_this_year}});
      AddPayment(k, "12", 300, {{"YESNO1", "T"}});
    };
  };
  Check({
      {"a percentage of the salary",
       {},
       [](int k) {
         AddPayment(k, "PM", 10, {{"KODS2", 1}});
       },
       "01 1000; PM 100"},
      {"a percentage of the turnover", kNoSalary,
       [](int k) {
         ChangeRow("N_STRV", UnitNamed("Administrācija"), {{"APGROZIJUMS", 5000}});
         AddPayment(k, "PM", 2, {{"KODS2", 2}});
       },
       "PM 100"},
      {"piecework", kNoSalary, [](int k) { AddPiecework(k, 0, 4, 100, 250); }, "03 10"},
      {"piecework at a part of the hour's pay", k1050, [](int k) { AddPiecework(k, 1, 50, 1, 8); },
       "01 1050; 03 25"},
      {"a net price, without the minimum",
       {.salary = 0, .more = {{"IR_NEAPL_MIN", 0}}},
       [](int k) { AddPiecework(k, 2, 750, 1, 1); },
       "03 1117.32"},
      {"a net price, without a booklet",
       {.salary = 0, .booklet = false},
       [](int k) {
         SetRates({{"NEAPL_MIN", 500}});
         AddPiecework(k, 2, 750, 1, 1);
       },
       "03 1117.32"},
      {"a net price, with it", kNoSalary,
       [](int k) {
         SetRates({{"NEAPL_MIN", 500}});
         AddPiecework(k, 2, 750, 1, 1);
       },
       "03 931.29"},
      {"by days worked",
       {.salary = 0, .from = Mar(11)},
       [](int k) {
         AddPayment(k, "03", 210, {{"KODS2", 4}});
       },
       "03 150"},
      {"by days worked, none planned", kNoSalary,
       [](int k) {
         AddTimeSheet(k, {{"KODS", 0}, {"SUMMA", 0}});
         AddPayment(k, "03", 210, {{"KODS2", 4}});
       },
       "01 0"},
      {"the code's fixed amount", kNoSalary,
       [](int k) {
         ChangeRow("N_SIFRS", PayCodeKey("03"), {{"FIX_SUM", 35}});
         AddPayment(k, "03", 1, {{"KODS2", 5}});
       },
       "03 35"},
      {"non-taxable, reaching the limit", kNoSalary, non_taxable(900), "12 100; 03 200"},
      {"non-taxable, past the limit", kNoSalary, non_taxable(1200), "03 300"},
  });
}

TEST_F(Pay, WarnsOfWhatItCouldNotSplitOrPrice) {
  const int anna = Hire(k1050);
  AddTimeSheet(anna, {{"TXT1", DayString(QString(31, QChar(7)))}});
  Post(anna, {Mar(4), Mar(10)});
  AddPayment(anna, "03", 0, {{"KODS2", 3}, {"KODS3", 77}, {"SUMMA1", 5}});

  user.Expect("Bērziņa Anna: mēnesī nav darba stundu");
  EXPECT_EQ(Calculate(anna), "01 1050");
  EXPECT_TRUE(user.seen.last().contains("gabaldarba vairs nav"));
}

TEST_F(Pay, ForVacationsAndOtherAbsences) {
  const auto vacation = [](Period period, Params more = {}) {
    return [=](int k) { AddVacation(k, period, more); };
  };
  const Period week{Mar(4), Mar(10)};
  const Period over_month_end{Mar(25), Apr(5)};
  Check({
      {"month by month",
       k1050,
       vacation(over_month_end, {{"DAT_3", kPaidMonthByMonth}, {"KODS", 2}}),
       "01 800; 04 250",
       {{"VAC_DAYS_END", -3.333}}},
      {"additional days are credited once",
       k1050,
       vacation(over_month_end, {{"KODS", 2}}),
       "01 800; 04 250; 04[1] 250",
       {{"VAC_DAYS_END", -6.333}}},
      {"paid next month", k1050, vacation(week, {{"DAT_3", Apr(1)}}), "01 800"},
      {"paid already", k1050, vacation(week, {{"YESNO", "T"}}), "01 800"},
      {"starts next month", k1050, vacation({Apr(1), Apr(3)}), "01 1050; 04[1] 150"},
      {"without snapshots, into a third month", k1050,
       vacation({Mar(25), May(3)}, {{"TXT1", ""}, {"TXT1_MEN2", ""}}),
       "01 800; 04 250; 04[1] 1100; 04[2] 150"},
      {"without any time sheet", k1050,
       [](int k) {
         AddEvent(k, EventKind::Vacation,
                  {{"KODS1", VacationKind::Study},
                   {"DAT_S", Apr(1)},
                   {"DAT_B", Apr(7)},
                   {"DAT_3", Mar(1)}});
       },
       "01 1050; 24[1] 250"},
      {"at the average, by the units worked in",
       {.salary = 2100},
       [&](int k) {
         AddClosedMonth(
             k, Feb(1),
             {{"01", 750, 15, 120}, {"01", 250, 5, 40, 0, {{"ISSTRV", UnitNamed("Cehs")}}}});
         AddVacation(k, {Mar(1), Mar(7)}, {{"SUMMA", 0}});
       },
       "01 1600; 04 187.5; 04 62.5"},
      {"at the hourly average", k1050,
       [&](int k) {
         SetSchedule({{"ST", 1}});
         PayHalfAYear(k);
         AddVacation(k, week, {{"SUMMA", 0}});
       },
       "01 800; 04 250"},
      {"in calendar days", kNoSalary,
       [](int k) {
         SetSchedule({{"ATV_VEIDS", 1}});
         AddHoliday(Mar(8));
         AddVacation(k, {Mar(4), Mar(17)}, {{"SUMMA", 100}});
       },
       "04 929"},
      {"compensation",
       k1050,
       vacation(week, {{"KODS1", VacationKind::Compensation}, {"KODS", 3}}),
       "01 1050; ATK 150",
       {{"VAC_DAYS_END", -1.333}}},
      {"child care earns no vacation",
       k1050,
       vacation({Mar(16), Mar(31)}, {{"KODS1", VacationKind::ChildCare}, {"YESNO1", "T"}}),
       "01 550",
       {{"VAC_DAYS_END", 0.8}}},
      {"unpaid leave beyond four weeks",
       k1050,
       [](int k) {
         const Params unpaid = {{"KODS1", VacationKind::Unpaid}, {"YESNO1", "T"}};
         ChangeRow("A_IZM", AddVacation(k, {Feb(1), Feb(20)}, unpaid), {{"DATUMS", Feb(1)}});
         AddVacation(k, {Mar(1), Mar(10)}, unpaid);
       },
       "01 750",
       {{"VAC_DAYS_END", 1.567}}},
      {"a trip at his own rate",
       {.salary = 2100},
       [](int k) {
         AddAbsence(k, EventKind::BusinessTrip, {Mar(4), Mar(5)},
                    {{"KODS1", VacationKind::BusinessTrip}, {"SUMMA", 0}});
       },
       "01 1900; 14 200",
       {{"VAC_DAYS_END", 1.667}}},
  });
}

// Whether the form's days panel priced it or the calculation does, an absence costs the same.
TEST_F(Pay, AnAbsenceCostsTheSameWhetherItsFormPricedItOrNot) {
  const struct {
    const char* what;
    TestEmployee employee;
    std::function<int(int)> add;
    QString lines;
  } cases[] = {
      // At the day after he leaves: 11 days of March for 550.
      {"the compensation of a newcomer who leaves on the 15th",
       {.salary = 1050, .from = Mar(1), .to = Mar(15)},
       [](int k) {
         return AddVacation(k, {Mar(1), Mar(31)},
                            {{"KODS1", VacationKind::Compensation}, {"KODS", 3}, {"SUMMA", 0}});
       },
       "01 550; ATK 150"},
      // From 5 February, when 950 for 19 days and a bonus of 156 make 58.21 a day: with the 550 of
      // March's 11 days and its bonus of 103, 1759 for 30 days, 58.63.
      {"the compensation of a newcomer from February who leaves on the 15th",
       {.salary = 1050, .from = Feb(5), .to = Mar(15)},
       [](int k) {
         AddClosedMonth(k, Feb(1), {{"01", 950, 19, 152}, {"PM", 156}});
         AddPayment(k, "PM", 103);
         return AddVacation(k, {Mar(1), Mar(31)},
                            {{"KODS1", VacationKind::Compensation}, {"KODS", 3}, {"SUMMA", 0}});
       },
       "01 550; PM 103; ATK 175.89"},
      // At February's average, 5000 for 100 days, not March's, which takes in February's 1500.
      {"March's piece of a February vacation paid month by month", k1050,
       [](int k) {
         for (int back = 2; back <= 6; ++back) {
           AddClosedMonth(k, AddMonths(Mar(1), -back), {{"01", 1000, 20, 160}});
         }
         AddClosedMonth(k, Feb(1), {{"01", 1500, 20, 160}});
         return AddVacation(k, {Feb(26), Mar(8)},
                            {{"DAT_3", kPaidMonthByMonth}, {"TXT2", "12"}, {"SUMMA", 0}});
       },
       "01 750; 04 300"},
      // From 1 February, 1000 for 20 days; before the sheet, March's six days earn 300 and the
      // share of its bonus of 210 that falls on them, 6 of the 18 days outside the sheet, 70: 1370
      // for 26 days, 52.69, of which the 2nd and 3rd days get 75 % (the rate is held in single
      // precision, so 79.035 is 79.03).
      {"a newcomer's sick-leave sheet in a month with a bonus",
       {.salary = 1050, .from = Feb(1)},
       [](int k) {
         AddClosedMonth(k, Feb(1), {{"01", 1000, 20, 160}});
         AddPayment(k, "PM", 210);
         return AddSickSheet(k, {Mar(11), Mar(13)}, {{"SUMMA", 0}});
       },
       "01 900; PM 210; 02 79.03"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const UnitOfWork undone;
    const int employee = Hire(c.employee);
    const int absence = c.add(employee);
    EXPECT_EQ(Calculate(employee), c.lines);

    EventRow priced;
    ASSERT_TRUE(priced.Take(absence));
    priced.Kind() == EventKind::SickLeave ? SplitSickDays(priced) : SplitVacationDays(priced);
    ChangeRow("A_IZM", absence, {{"SUMMA", priced.Double("SUMMA")}});
    EXPECT_EQ(Calculate(employee), c.lines);
  }
}

// A new vacation's days panel prices it before the save has worked out its end: at the period
// that the save stores, as the calculation does.
TEST_F(Pay, ANewVacationPricedByItsPanelCostsWhatTheCalculationGives) {
  const int newcomer = Hire({.salary = 1050, .from = Feb(1)});
  AddClosedMonth(newcomer, Feb(1), {{"01", 1000, 20, 160}});
  // March's bonus counts into the average over the days outside the vacation.
  AddPayment(newcomer, "PM", 210);
  const auto vacation = [&](bool priced) {
    EventRow row;
    row.Start(EventKind::Vacation, newcomer);
    row.Set({{"KODS1", VacationKind::Annual}, {"DAT_S", Mar(16)}, {"TXT2", 5}});
    if (priced) SplitVacationDays(row);
    SaveEvent(row);
    return row.Double("SUMMA");
  };
  QString lines;
  {
    const UnitOfWork undone;
    vacation(false);
    lines = Calculate(newcomer);
  }
  const double rate = vacation(true);
  EXPECT_EQ(Calculate(newcomer), lines) << rate;
}

// A vacation from 25 March to 5 April paid month by month: its April piece is paid at the
// vacation's own average, that of September to February (7872 for 132 days, 59.64), whether its
// days panel priced it in March or April's calculation does; not at April's, which would take in
// March's 944.76 for 16 days instead of September's month (60.13, 300.65 for the five days).
TEST_F(Pay, AMonthByMonthVacationIsPaidAtItsOwnAverageInItsLaterMonth) {
  const auto hire = [](const char* name, bool priced) {
    const int k = Hire({.name = name, .salary = 1240});
    AddClosedMonth(k, Feb(1), {{"01", 1240, 22, 176}, {"PM", 432}});
    for (int back = 2; back <= 6; ++back) {
      AddClosedMonth(k, AddMonths(Mar(1), -back), {{"01", 1240, 22, 176}});
    }
    EventRow row;
    row.Start(EventKind::Vacation, k);
    row.Set({{"KODS1", VacationKind::Annual},
             {"DAT_S", Mar(25)},
             {"TXT2", 12},
             {"DAT_3", kPaidMonthByMonth}});
    if (priced) SplitVacationDays(row);
    SaveEvent(row);
    return k;
  };
  const int by_panel = hire("Anna", true);
  const int by_calculation = hire("Ilze", false);
  RunForAll();
  for (const int k : {by_panel, by_calculation}) EXPECT_EQ(Lines(k), "01 944.76; 04 298.2");
  Close();

  RunForAll();
  for (const int k : {by_panel, by_calculation}) {
    EXPECT_EQ(Lines(k), "01 958.18; 04 298.2");
    EXPECT_EQ(CalcAverageEarnings(k, {.event_date = Apr(1)}).daily, 60.13);
  }
}

TEST_F(Pay, ForSickDays) {
  const auto sick = [](Period period, Params more = {}) {
    return [=](int k) { AddSickSheet(k, period, more); };
  };
  const Period over_month_end{Mar(27), Apr(20)};
  Check({
      {"ten days at most", k1050, sick({Mar(4), Mar(22)}), "01 300; 02 275"},
      {"continued from the fifth day", k1050, sick({Mar(4), Mar(22)}, {{"KODS5", 5}}),
       "01 300; 02 200"},
      {"an accident", k1050, sick({Mar(8), Mar(10)}, {{"KODS", SickSheetKind::Accident}}),
       "01 1000; 02 120"},
      {"into next month", k1050, sick(over_month_end), "01 900; 02 75; 02[1] 200"},
      {"month by month", k1050, sick(over_month_end, {{"DAT_3", kPaidMonthByMonth}}),
       "01 900; 02 75"},
      {"starts next month", k1050, sick({Apr(1), Apr(3)}), "01 1050; 02[1] 75"},
      {"began last month", k1050, sick({Feb(27), Mar(1)}), "01 1000; 02[-1] 75; 02 40"},
      {"during a posting", k1050,
       [](int k) {
         Post(k, {Mar(7), Mar(17)});
         AddSickSheet(k, {Mar(4), Mar(8)});
       },
       "01 550; 01 250; 02 75; 02 80"},
      {"the state's days of next month keep this month's reliefs",
       k1050,
       [&](int k) {
         AddReliefs(k);
         AddSickSheet(k, over_month_end);
       },
       "01 900; 02 75; 02[1] 200",
       {{"ATV_APG", 250}, {"NEAPL_MIN", 500}}},
      {"sheet B takes its days' reliefs",
       k1050,
       [](int k) {
         AddReliefs(k);
         AddSickSheet(k, {Mar(22), Apr(30)}, {{"KODS", SickSheetKind::B}});
       },
       "01 750",
       {{"ATV_APG", 169.35}, {"NEAPL_MIN", 338.71}}},
  });
}

TEST_F(CalculationCases, SickPayIsExplainedOnItsSheet) {
  const int anna = Hire(k1050);
  const int sheet = AddSickSheet(anna, {Mar(4), Mar(8)});

  EXPECT_EQ(Calculate(anna), "01 800; 02 155; SN 100.28; IN 170.94");
  EXPECT_EQ(ColumnTexts("SELECT DD FROM A_PPM WHERE ISIZM = :sheet", {{"sheet", sheet}}),
            QStringList{"5"});
  EXPECT_EQ(RowOf("A_IZM", sheet).Text("TXT2"), "Men[0]: [75%]=75,00; [80%]=80,00;");
}

TEST_F(CalculationCases, DeductionsLeaveTheProtectedPay) {
  const auto order = [](int k, int kind, double amount, Params more = {}) {
    more.insert(more.end(), {{"KODS", kind}, {"SUMMA", amount}});
    AddEvent(k, EventKind::Maintenance, more);
  };
  const auto premium = [](double paid_this_year) {
    return [=](int k) {
      SetRates({{"APDR_SN", 1000}, {"APDR_IN", 1000}});
      AddClosedMonth(k, Feb(1), {{"NA", paid_this_year}});
      AddDeduction(k, "NA", 300);
    };
  };
  // 716 is left after taxes.
  Check({
      {"a percentage of the salary",
       {},
       [](int k) {
         AddDeduction(k, "IZM", 5, {{"YESNO", "T"}});
       },
       "01 1000; SN 105; IN 179; IZM 50"},
      {"a percentage after taxes",
       {},
       [](int k) {
         AddDeduction(k, "AL", 10, {{"YESNO", "T"}});
       },
       "01 1000; SN 105; IN 179; AL 71.6"},
      {"another order",
       {},
       [&](int k) {
         order(k, 1, 20, {{"YESNO", "T"}});
       },
       "01 1000; SN 105; IN 179; AL 16"},
      {"two orders in turn",
       {},
       [&](int k) {
         order(k, 0, 200, {{"KODS2", 1}});
         order(k, 0, 300, {{"KODS2", 2}});
       },
       "01 1000; SN 105; IN 179; AL 300; AL 66"},
      {"below the protected pay",
       {.salary = 400},
       [&](int k) { order(k, 0, 100); },
       "01 400; SN 42; IN 71.6"},
      {"insurance reaching its limit", kNoSalary, premium(900), "NA 300; SN 21; IN 35.8; APD 56.8"},
      {"insurance past its limit", kNoSalary, premium(1200), "NA 300; SN 31.5; IN 53.7; APD 85.2"},
  });
}

}  // namespace
}  // namespace meldrux
