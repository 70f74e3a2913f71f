#include "payroll/calculation_case.h"
#include "payroll/calculation_run.h"

namespace meldrux {
namespace {

class Taxes : public CalculationCases {
 protected:
  // Pay that a closed month booked, and taxed, ahead for March.
  static void BookAhead(int k, int months_back, double pay, double contribution, double tax) {
    AddClosedMonth(k, AddMonths(Mar(1), -months_back),
                   {{.code = "04", .amount = pay, .month_offset = months_back},
                    {.code = "SN", .amount = contribution, .month_offset = months_back},
                    {.code = "IN", .amount = tax, .month_offset = months_back}});
  }
  static void TaxInOwnMonth() { SetRates({{"SN_PARR", 0}, {"IN_PARR", 0}}); }
  static void Correct(int k, int men, double amount) {
    AddPayment(k, "03", amount, {{"KODS1", men}});
  }
};

const TestEmployee kNoBooklet{.booklet = false};

TEST_F(Taxes, FollowTheEmployeesCategoryAndTheBands) {
  Check({
      {"no booklet", kNoBooklet, {}, "01 1000; SN 105; IN 209"},
      {"no booklet, not insured",
       {.booklet = false, .more = {{"NAV_SN", 1}}},
       {},
       "01 1000; IN 230",
       {{"SOC_UZN", 0}}},
      {"chose the higher rate",
       {},
       [](int k) {
         AddReliefs(k, {{"YESNO5", "T"}});
       },
       "01 1000; SN 105; IN 59"},
      {"pensioner",
       {.more = {{"PENSIONARS", "T"}}},
       {},
       "01 1000; SN 92.5; IN 181.5",
       {{"SOC_UZN", 207.7}}},
      {"disabled pensioner",
       {.more = {{"PENSIONARS", "T"}, {"INVALIDS", 1}}},
       {},
       "01 1000; SN 97.6; IN 180.48"},
      {"service pensioner whose salary is not paid out",
       {.more = {{"PENSIONARS_IZD", "T"}, {"NO_SALARY", 1}}},
       {},
       "SN 97.6",
       {{"SOC_UZN", 219.4}}},
      {"author",
       {.more = {{"AGREEMENT_TYPE", 2}, {"AUT_IZD_NORMA", 25}}},
       {},
       "01 1000; IN 150",
       {{"ATV_AUT", 250}, {"VAC_DAYS_END", 0}}},
      {"15 on the 12th", {.salary = 620, .born = {2009, 3, 12}}, {}, "01 620; SN 42; IN 115.6"},
      {"15 on the 25th, paid by the hour",
       {.salary = 5, .hourly = true, .born = {2009, 3, 25}},
       {},
       "01 840; SN 21; IN 163.8",
       {{"SUMMA_15GAD", 200}}},
      {"above the year's ceiling",
       {},
       [](int k) {
         SetRates({{"IENAK_LIMIT", 5600}});
         ChangeRow("N_SIFRS", PayCodeKey("01"), {{"ISN_RELATED", PayCodeKey("12")}});
         ChangeRow("N_SIFRS", PayCodeKey("12"), {{"SOC_NOD", "F"}});
         AddClosedMonth(k, Feb(1), {{"01", 5000}});
         AddClosedMonth(k, {2023, 12, 1}, {{"01", 5000}});
       },
       "01 600; 12 400; SN 37.8; SN 25.2; IN 112.44; IN 74.96"},
      {"two units",
       {.salary = 800},
       [](int k) {
         AddPayment(k, "03", 200, {{"SUMMA3", UnitNamed("Cehs")}});
       },
       "01 800; 03 200; SN 84; SN 21; IN 143.2; IN 35.8"},
      {"two units, below 0",
       {.salary = 0},
       [](int k) {
         AddPayment(k, "03", -80);
         AddPayment(k, "03", -20, {{"SUMMA3", UnitNamed("Cehs")}});
       },
       "03 -80; 03 -20; SN -10.5; IN -17.9"},
      {"rent alone", {.salary = 0}, [](int k) { AddPayment(k, "NMA", 300); }, "NMA 300; IN/5 60"},
      {"rent without a booklet", kNoBooklet, [](int k) { AddPayment(k, "NMA", 300); },
       "01 1000; NMA 300; SN 105; IN 209; IN/5 60"},
  });
}

TEST_F(Taxes, ReliefsGoByTheDaysTheyHold) {
  const auto reliefs = [](Params more) { return [more](int k) { AddReliefs(k, more); }; };
  Check({
      {"from the 11th",
       {},
       reliefs({{"DAT_S", Mar(11)}}),
       "01 1000; SN 105; IN 77.39",
       {{"NEAPL_MIN", 338.71}, {"ATV_APG", 169.35}}},
      {"minimum switched off",
       {.more = {{"IR_NEAPL_MIN", 0}}},
       reliefs({}),
       "01 1000; SN 105; IN 129"},
      {"more than the pay absorbs",
       {.salary = 700},
       reliefs({}),
       "01 700; SN 73.5",
       {{"NEAPL_MIN", 500}, {"ATV_APG_KOPA", 126.5}}},
      {"no pay, no reliefs",
       {.salary = 0},
       reliefs({}),
       "01 0",
       {{"NEAPL_MIN", 0}, {"ATV_APG", 0}}},
      {"a request that was turned down",
       {},
       reliefs({{"WEB_STATUS", 2}}),
       "01 1000; SN 105; IN 179"},
      {"disabled",
       {},
       reliefs({{"KODS", 0}, {"YESNO1", "T"}, {"KODS1", 3}}),
       "01 1000; SN 105; IN 55",
       {{"ATV_INV", 120}}},
      {"disabled with a pension",
       {},
       reliefs({{"KODS", 0}, {"YESNO1", "T"}, {"KODS1", 2}, {"YESNO2", "T"}}),
       "01 1000; SN 105; IN 148.2",
       {{"NEAPL_MIN", 0}}},
      {"repressed, hired on 16 April",
       {.salary = 1100, .from = Apr(16)},
       [](int k) {
         MoveOpenMonth(Apr(1));
         ChangeRow("N_KADRI", k, {{"APR_STATUS", 0}});
         AddReliefs(k, {{"KODS", 0}, {"YESNO", "T"}, {"YESNO4", "F"}});
       },
       "01 550; SN 57.75; IN 83.05",
       {{"ATV_REP", 77}, {"VAC_DAYS_END", 0.833}}},
      // Only the 16 days that both cover: 154 / 31 x 16. The tax is 20 % of 1000 - 105 less the
      // minimum (500, or 338.71 from the 11th) and the relief.
      {"repressed from the 11th, the tax card from the 16th",
       {.more = {{"IESN_GRAM", Mar(16)}}},
       reliefs({{"KODS", 0}, {"YESNO", "T"}, {"DAT_S", Mar(11)}}),
       "01 1000; SN 105; IN 95.36",
       {{"ATV_REP", 79.48}}},
      {"repressed all month, the tax card from the 16th: its share once",
       {.more = {{"IESN_GRAM", Mar(16)}}},
       reliefs({{"KODS", 0}, {"YESNO", "T"}}),
       "01 1000; SN 105; IN 63.1",
       {{"ATV_REP", 79.48}}},
  });
}

TEST_F(Taxes, PayBookedAheadIsTaxedOnce) {
  Check({
      {"two months ago",
       {},
       [](int k) { BookAhead(k, 2, 500, 52.5, 89.5); },
       "01 1000; SN 105; IN 179"},
      {"it reaches the higher band",
       {.salary = 1500},
       [](int k) { BookAhead(k, 2, 500, 52.5, 89.5); },
       "01 1500; SN 157.5; IN 278.49"},
      {"without a booklet", kNoBooklet, [](int k) { BookAhead(k, 1, 250, 26.25, 52.25); },
       "01 1000; SN 105; IN 209"},
      {"the reliefs cover it",
       {.salary = 400},
       [](int k) {
         AddReliefs(k);
         BookAhead(k, 1, 400, 42, 71.6);
       },
       "01 400; SN 42; IN -71.6"},
      {"an interim run has settled it",
       {.more = {{"NEAPL_MIN_STIZM", 100}, {"VUDU_KAL_DD", 31}}},
       [](int k) {
         AddReliefs(k, {{"KODS", 0}, {"NEAPL_MIN", 495}});
         BookAhead(k, 1, 250, 26.25, 44.75);
       },
       "01 1000; SN 105; IN 80"},
      {"rent",
       {},
       [](int k) {
         AddClosedMonth(
             k, Feb(1),
             {{.code = "NMA", .amount = 100, .month_offset = 1},
              {.code = "IN", .amount = 20, .month_offset = 1, .more = {{"SUBCODE", 5}}}});
       },
       "01 1000; SN 105; IN 179"},
      {"left to its own month",
       {},
       [](int k) {
         TaxInOwnMonth();
         BookAhead(k, 2, 100, 0, 0);
         Correct(k, 1, 300);
       },
       "01 1000; 03[1] 300; SN 115.5; IN 196.9"},
      {"left to its own month, without a booklet", kNoBooklet,
       [](int k) {
         TaxInOwnMonth();
         BookAhead(k, 1, 250, 0, 0);
         AddPayment(k, "NMA", 300);
       },
       "01 1000; NMA 300; SN 131.25; IN 261.25; IN/5 60"},
      {"reliefs by days have gone with the days paid ahead",
       {.salary = 1050},
       [](int k) {
         SetRates({{"PROP_MIN", 1}});
         AddReliefs(k, {{"KODS", 0}});
         AddVacation(k, {Feb(26), Mar(5)}, {{"DAT_3", Feb(1)}});
       },
       "01 900; SN 94.5; IN 77.23",
       {{"NEAPL_MIN", 419.35}}},
      {"reliefs by days reach only the next month",
       {},
       [](int k) {
         SetRates({{"PROP_MIN", 1}});
         AddReliefs(k, {{"KODS", 0}});
         AddVacation(k, {Apr(1), May(10)});
       },
       "01 1000; 04[1] 1100; 04[2] 400; SN 105; SN[1] 115.5; SN[2] 42; IN 79; IN[1] 96.9; IN[2] "
       "71.6",
       {{"NEAPL_MIN", 1000}}},
  });
}

TEST_F(Taxes, CorrectionsAreTaxedAgainstTheirClosedMonth) {
  const TestEmployee nothing_now{.salary = 0};
  const auto close = [](int k, QDate month, double pay, double sn, double tax, double reliefs = 0) {
    AddClosedMonth(k, month, {{"01", pay}, {"SN", sn}, {"IN", tax}}, {{"NEAPL_MIN_KOPA", reliefs}});
  };
  Check({
      {"six months back", nothing_now,
       [&](int k) {
         close(k, {2023, 9, 1}, 1000, 105, 179);
         Correct(k, -6, 100);
       },
       "03[-6] 100; SN[-6] 10.5; IN[-6] 17.9"},
      {"a month of two bands", nothing_now,
       [&](int k) {
         close(k, Feb(1), 2000, 210, 367.99);
         Correct(k, -1, 100);
       },
       "03[-1] 100; SN[-1] 10.5; IN[-1] 17.9"},
      {"unused reliefs go first", nothing_now,
       [&](int k) {
         close(k, Feb(1), 500, 52.5, 0, 500);
         Correct(k, -1, 100);
       },
       "03[-1] 100; SN[-1] 10.5; IN[-1] 7.4"},
      {"no more comes back than was withheld", nothing_now,
       [&](int k) {
         close(k, Feb(1), 1000, 105, 29, 750);
         Correct(k, -1, -500);
       },
       "03[-1] -500; SN[-1] -52.5; IN[-1] -29"},
      {"not insured",
       {.salary = 0, .more = {{"NAV_SN", 1}}},
       [&](int k) {
         close(k, Feb(1), 1000, 0, 200);
         Correct(k, -1, 100);
       },
       "03[-1] 100; IN[-1] 20"},
      {"rent", nothing_now,
       [](int k) {
         AddClosedMonth(k, Feb(1),
                        {{"NMA", 300}, {.code = "IN", .amount = 30, .more = {{"SUBCODE", 5}}}});
         AddPayment(k, "NMA", 100, {{"KODS1", -1}});
       },
       "NMA[-1] 100; IN/5[-1] 50"},
      {"a month before 2018",
       {.salary = 0, .from = {2015, 1, 1}},
       [&](int k) {
         MoveOpenMonth({2018, 1, 1});
         close(k, {2017, 12, 1}, 1000, 105, 137.85, 300);
         ChangeRow("A_ARCPRM", MonthRatesKey({2017, 12, 1}), {{"IEN_NOD", 23}, {"IN_ZIMES", 0}});
         Correct(k, -1, -200);
       },
       "03[-1] -200; SN[-1] -21; IN[-1] -36.8"},
  });
}

TEST_F(Taxes, StartingRatesOf2026LeaveNextMonthsTaxAsItWas) {
  MoveOpenMonth({2026, 3, 1});
  SetRates({{"IEN_NOD", 25.5}, {"IEN_NOD_2", 25.5}, {"IEN_NOD_LIMIT1", 0}});
  const int anna = Hire({.salary = 1800});
  AddReliefs(anna, {{"NEAPL_MIN", 550}});
  const int karlis = Hire(kNoBooklet);
  for (const int employee : {anna, karlis}) Correct(employee, 1, 500);

  RunForAll();
  EXPECT_EQ(Lines(anna), "01 1800; 03[1] 500; SN 189; SN[1] 52.5; IN 206.81; IN[1] 114.11");
  EXPECT_EQ(Lines(karlis), "01 1000; 03[1] 500; SN 105; SN[1] 52.5; IN 228.23; IN[1] 114.11");

  Close();
  RunForAll();
  EXPECT_EQ(Lines(anna), "01 1800; SN 189; IN 206.81");
  EXPECT_EQ(Figure(anna, "SUMMA_IZM"), 1404.19);
  EXPECT_EQ(Lines(karlis), "01 1000; SN 105; IN 228.23");
}

// A database just made, with the rates it starts with.
class NewDatabaseTaxes : public PayrollTest {
 protected:
  NewDatabaseTaxes() : PayrollTest({2026, 3, 1}) {}
};

TEST_F(NewDatabaseTaxes, TaxPayAboveTheMonthsBandAtTheUpperRate) {
  // 10.5 % of contributions and, with a booklet, a minimum of 550 come off the lower band: 25.5 %
  // of 8775 - (salary - base), and 33 % of what the salary has above 8775, each rounded. Without a
  // booklet there is no minimum, and the pay up to 8775 still bears 25.5 %, not 33 %. Pay that
  // February booked for March untaxed is taxed with March's own, by the same bands.
  struct {
    double salary;
    bool booklet;
    double booked_in_february;
    double tax;
  } cases[] = {
      {2000, true, 0, 316.20},       // 25.5 % of 1240.
      {10000, true, 0, 2233.88},     // 25.5 % of 7175, 1829.63, and 33 % of 1225, 404.25.
      {1000, false, 0, 228.23},      // 25.5 % of 1000 - 105, 228.225.
      {10000, false, 0, 2374.13},    // 25.5 % of 8775 - 1050, 1969.88, and 404.25.
      {9000, false, 0, 2070.90},     // 25.5 % of 8775 - 945, 1996.65, and 33 % of 225, 74.25.
      {8775, false, 0, 2002.67},     // 25.5 % of 8775 - 921.38, 2002.6731, and nothing above.
      {5000, false, 4000, 2070.90},  // 9000 in all, as above.
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.salary << (c.booklet ? " with" : " without") << " and "
                                    << c.booked_in_february);
    const bool own_month = c.booked_in_february > 0;
    SetRates({{"SN_PARR", own_month ? 0 : 1}, {"IN_PARR", own_month ? 0 : 1}});
    const int employee = Hire({.salary = c.salary, .booklet = c.booklet});
    if (c.booklet) {
      AddEvent(employee, EventKind::Relief,
               {{"DAT_S", QDate(2026, 1, 1)},
                {"DAT_B", QDate(2026, 12, 31)},
                {"YESNO4", "T"},
                {"NEAPL_MIN", 550}});
    }
    if (own_month) {
      AddClosedMonth(employee, QDate(2026, 2, 1),
                     {{.code = "04", .amount = c.booked_in_february, .month_offset = 1}});
    }
    ASSERT_TRUE(AprVudu(employee));
    EXPECT_DOUBLE_EQ(Db().SelectValue(R"(
                         SELECT SUM(l.SUMMA) FROM A_PPM l JOIN N_SIFRS s ON s.ISN = l.ISSIFRS
                         WHERE l.ISKADRI = :k AND s.SIFRS = 'IN')",
                                      {{"k", employee}})
                         .toDouble(),
                     c.tax);
  }
}

TEST_F(NewDatabaseTaxes, PayBookedAheadUsesUpTheMonthsLowerBand) {
  // February paid 5000 of vacation money for March and withheld its tax then: 25.5 % of 5000 less
  // 525 of contributions, 1141.13. March's salary of 5000 brings the month to 10000, so 1225 of it
  // bears 33 %, with a booklet or without; neither has a minimum here.
  struct {
    bool booklet;
    double tax;
  } cases[] = {
      // 25.5 % of 8775 - 1050, 1969.88, less 1141.13, and 33 % of 1225, 404.25.
      {true, 1233.00},
      // 25.5 % of the 3775 left of the band less 525, 828.75, and 33 % of 1225, 404.25.
      {false, 1233.00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.booklet ? "with a booklet" : "without");
    const int employee = Hire({.salary = 5000, .booklet = c.booklet});
    AddClosedMonth(employee, QDate(2026, 2, 1),
                   {{.code = "04", .amount = 5000, .month_offset = 1},
                    {.code = "SN", .amount = 525, .month_offset = 1},
                    {.code = "IN", .amount = 1141.13, .month_offset = 1}});
    ASSERT_TRUE(AprVudu(employee));
    EXPECT_DOUBLE_EQ(Db().SelectValue(R"(
                         SELECT SUM(l.SUMMA) FROM A_PPM l JOIN N_SIFRS s ON s.ISN = l.ISSIFRS
                         WHERE l.ISKADRI = :k AND s.SIFRS = 'IN')",
                                      {{"k", employee}})
                         .toDouble(),
                     c.tax);
  }
}

}  // namespace
}  // namespace meldrux
