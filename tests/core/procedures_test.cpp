#include "support/payroll_fixture.h"

namespace meldrux {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const QDate kFebruary(2024, 2, 1);
const QDate kMarch(2024, 3, 1);
const QDate kApril(2024, 4, 1);

// Rows as "a b c", to be compared whole.
QStringList Table(const QString& sql, const Params& params = {}) {
  QStringList rows;
  for (const Row& row : Db().Select(sql, params)) {
    QStringList cells;
    for (const QVariant& value : row.Values()) cells << (value.isValid() ? ValueText(value) : "-");
    rows << cells.join(u' ');
  }
  return rows;
}

// "number code offset amount".
QStringList Lines(int employee) {
  return Table(R"(SELECT l.APR_NR, s.SIFRS, l.MEN, l.SUMMA FROM A_PPM l
                  JOIN N_SIFRS s ON s.ISN = l.ISSIFRS WHERE l.ISKADRI = :k ORDER BY l.ISN)",
               {{"k", employee}});
}

QString Values(const QString& table, int key, const QString& columns) {
  return Table("SELECT " + columns + " FROM " + table + " WHERE ISN = :k", {{"k", key}}).value(0);
}

QString CurrentCalculation() {
  return Table("SELECT APR_NR, APR_NOS, APR_VEIDS, APR_STATUS FROM N_PRM").value(0);
}

QStringList Calculations() {
  return Table("SELECT MEN_S, APR_NR, NOS, VEIDS, STATUS FROM A_APR ORDER BY MEN_S, APR_NR");
}

void CallFor(const QString& procedure, int employee) { Db().Call(procedure, {{"k", employee}}); }

// What a salary or interim run leaves of an employee beside his lines.
void WriteFigures(int employee, const Params& figures) {
  ChangeRow("N_KADRI", employee, figures);
  ChangeRow("N_KADRI", employee, {{"APR_STATUS", 1}});
  Params card = figures;
  card.insert(card.end(), {{"ISKADRI", employee}, {"DATUMS", OpenMonth()}});
  Db().Execute("DELETE FROM A_PPM_KARTE WHERE ISKADRI = :ISKADRI AND DATUMS = :DATUMS", card);
  AddRow("A_PPM_KARTE", card);
}

using Procedures = PayrollTest;

TEST_F(Procedures, EmployersShareFollowsTheEmployeesStatusAndAge) {
  const QDate turns_15_on_22nd(2009, 3, 22);
  const struct {
    const char* who;
    TestEmployee employee;
    double contribution;
  } cases[] = {
      {"half a cent rounds up", {}, 318.47},
      {"pensioner", {.more = {{"PENSIONARS", "T"}, {"PENSIONARS_IZD", "T"}}}, 280.40},
      {"service pensioner", {.more = {{"PENSIONARS_IZD", "T"}}}, 270.00},
      {"disability comes first", {.more = {{"INVALIDS", 1}, {"PENSIONARS", "T"}}}, 296.19},
      {"not insured", {.more = {{"NAV_SN", 1}}}, 0},
      {"author", {.more = {{"AGREEMENT_TYPE", 2}}}, 0},
      {"unpaid salary keeps its own", {.more = {{"NO_SALARY", 1}, {"SOC_UZN", 77}}}, 77},
      {"no date of birth", {.born = {}}, 318.47},
      {"under 15", {.born = QDate(2009, 4, 1)}, 0},
      {"10 of 31 days", {.born = turns_15_on_22nd}, 102.73},
      {"hourly", {.hourly = true, .born = turns_15_on_22nd, .more = {{"SUMMA_15GAD", 200}}}, 47.18},
  };
  SetRates({{"PIZD_SN_UZN", 20}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    const int employee = Hire(c.employee);
    AddPayLine(employee, {"01", 1000});
    AddPayLine(employee, {"PM", 350});
    AddPayLine(employee, {"NMA", 40});
    AddPayLine(employee, {"SN", 141.75});
    CallFor("SET_SOC_UZN_FOR_ONE", employee);
    CallFor("SET_SOC_UZN_FOR_ONE", employee);
    EXPECT_EQ(RowOf("N_KADRI", employee).Double("SOC_UZN"), c.contribution);
    EXPECT_EQ(RowOf("N_KADRI", employee).Double("SUMMA_IZM"), 1248.25);
  }
}

TEST_F(Procedures, EmployersShareHasALineForEachMonthAndUnit) {
  const int anna = Hire();
  const int idle = Hire();
  AddPayLine(anna, {"01", 100});
  AddPayLine(anna, {.code = "01", .amount = 200, .more = {{"ISSTRV", UnitNamed("Noliktava")}}});
  AddPayLine(anna, {.code = "04", .amount = 300, .month_offset = 1});
  AddPayLine(anna, {"IN", 50});
  Db().Call("SET_SOC_UZN");

  EXPECT_THAT(Lines(anna).mid(4), ElementsAre("1 US 0 23,59", "1 US 0 47,18", "1 US 1 70,77"));
  EXPECT_THAT(Table(R"(SELECT w.VISS_PLUS, w.SOC_NOD, w.IEN_NOD, u.SOC_UZN
                       FROM W_KADRI w JOIN SOC_UZN u ON u.ISKADRI = w.ISN ORDER BY w.ISN)"),
              ElementsAre("600 0 50 141,54", "0 0 0 0"));
  EXPECT_THAT(Lines(idle), IsEmpty());
}

TEST_F(Procedures, ClosedMonthsGetTheShareByTheirOwnFlagsAndRates) {
  const int anna = Hire();
  const int imported = Hire();
  const int bare = Hire();
  const int own = AddClosedMonth(anna, kFebruary,
                                 {{"01", 1000}, {"US", 1}, {"PM", 100, 0, 0, 0, {{"APR_NR", 2}}}},
                                 {{"PENSIONARS", "T"}});
  const Params unset = {{"SOC_UZN", Null()}};
  const int with_lines = AddClosedMonth(imported, kFebruary, {{"01", 1000}, {"US", 5}}, unset);
  const int without = AddClosedMonth(bare, kFebruary, {{"01", 1000}}, unset);
  ChangeRow("A_ARCPRM", MonthRatesKey(kFebruary), {{"SN_UZN", 24}, {"P_SN_UZN", 20}});
  const auto shares = [&] {
    return QStringList{Values("A_ARC", own, "SOC_UZN"), Values("A_ARC", with_lines, "SOC_UZN"),
                       Values("A_ARC", without, "SOC_UZN")};
  };

  Db().Call("SET_ALL_SOC_UZN");
  EXPECT_THAT(shares(), ElementsAre("1", "5", "240"));
  Db().Call("SET_ARC_SOC_UZN", {{"men_s", kFebruary}});
  EXPECT_THAT(shares(), ElementsAre("220", "240", "240"));
  EXPECT_THAT(Table("SELECT APR_NR, SUMMA FROM A_ARCPPM WHERE ISARC = :a AND ISSIFRS = :us",
                    {{"a", own}, {"us", PayCodeKey("US")}}),
              ElementsAre("1 200", "2 20"));
}

TEST_F(Procedures, AnAdvanceTakesFixedAdvancesOnceAndClosingBooksThem) {
  const int anna = Hire();
  Hire();
  Hire({.to = kFebruary});
  const int advance = AddDeduction(anna, "AV", 200);
  AddDeduction(anna, "AV2", 50, {{"KODS1", 1}, {"WEB_STATUS", 3}});
  AddDeduction(anna, "AV", 10, {{"YESNO", "T"}});
  AddDeduction(anna, "AV", 11, {{"WEB_STATUS", 1}});
  AddDeduction(anna, "AV", 12, {{"DATUMS", kFebruary}});
  AddDeduction(anna, "IZM", 13);
  SetRates({{"APR_VEIDS", 2}, {"APR_NOS", "Avanss"}});
  CallFor("APR_AVANSS", anna);
  CallFor("APR_AVANSS", anna);
  EXPECT_THAT(Table("SELECT * FROM GET_APR_STATUS"), ElementsAre("2 1 1 1"));

  Db().Call("NOSL_AVANSS");
  EXPECT_THAT(Calculations(), ElementsAre("01.03.2024 1 Avanss 2 11", "01.03.2024 2 Zoze 1 0"));
  EXPECT_EQ(Values("A_IZM", advance, "IGNORE"), "1");
  EXPECT_EQ(CountRows("A_IZM WHERE IGNORE = 1"), 2);
  EXPECT_EQ(Values("N_KADRI", anna, "APR_STATUS, SUMMA_IZM"), "0 -250");

  CallFor("APR_AVANSS", anna);
  Db().Call("ATC_ALL_VUDU");
  EXPECT_THAT(Lines(anna), ElementsAre("1 AV 0 200", "1 AV2 1 50"));
}

TEST_F(Procedures, CancellingGoesBackToTheLastClosing) {
  const int anna = Hire({.more = {{"VAC_DAYS_START", 12}}});
  const int peteris = Hire();
  const QString figures = "APR_STATUS, NEAPL_MIN_STIZM, NEAPL_MIN, VUDU_KAL_DD, SUMMA_IZM";
  SetRates({{"APR_VEIDS", 3}});
  AddPayLine(anna, {"04", 300});
  WriteFigures(anna, {{"NEAPL_MIN_STIZM", 100}, {"VUDU_KAL_DD", 7}, {"SUMMA_IZM", 300}});
  Db().Call("NOSL_STRPIZM");
  EXPECT_EQ(Values("N_KADRI", anna, figures), "0 100 - 7 300");

  for (const int employee : {anna, peteris}) {
    AddPayLine(employee, {"01", 700});
    WriteFigures(employee, {{"NEAPL_MIN", 450}, {"VUDU_KAL_DD", 31}});
  }
  Db().Call("ATC_ALL_VUDU");
  EXPECT_THAT(Lines(anna), ElementsAre("1 04 0 300"));
  EXPECT_EQ(Values("N_KADRI", anna, figures + ", VAC_DAYS_START"), "0 100 0 7 300 12");
  EXPECT_EQ(Values("N_KADRI", peteris, figures), "0 0 0 0 0");
  EXPECT_THAT(Table("SELECT NEAPL_MIN_STIZM, NEAPL_MIN, SUMMA_IZM FROM A_PPM_KARTE"),
              ElementsAre("100 - 300"));
}

TEST_F(Procedures, AClosedSalaryIsNeitherCancelledNorCalculatedAgain) {
  const int anna = Hire();
  Hire();
  const int bonus = AddPayment(anna, "PM", 700);
  AddPayLine(anna, {.code = "PM", .amount = 700, .more = {{"ISIZM", bonus}}});
  WriteFigures(anna, {{"NOSTR_DD", 20}});
  Db().Call("NOSL_APR");

  AddPayLine(anna, {"03", 5});
  CallFor("ATC_VUDU", anna);
  EXPECT_THAT(Lines(anna), ElementsAre("1 PM 0 700"));
  EXPECT_EQ(Values("N_KADRI", anna, "APR_STATUS, NOSTR_DD, SUMMA_IZM"), "11 20 700");
  EXPECT_EQ(Values("A_IZM", bonus, "IGNORE"), "0");
  EXPECT_THAT(Table("SELECT * FROM GET_APR_STATUS"), ElementsAre("2 0 1 1"));
}

TEST_F(Procedures, ACalculationTakesItsLinesToAFreeNumberOnly) {
  const int anna = Hire();
  Db().Call("NOSL_APR");
  AddPayLine(anna, {"01", 700});
  EXPECT_TRUE(ErrorOf([] { SetRates({{"APR_NR", 1}}); }).contains("šādu numuru jau ir"));
  SetRates({{"APR_NR", 9}});
  EXPECT_THAT(Lines(anna), ElementsAre("9 01 0 700"));
}

TEST_F(Procedures, AddedLinesTakeTheirPayCodesColumnAndNeedAKnownCode) {
  const int anna = Hire();
  ChangeRow("N_SIFRS", PayCodeKey("PM"), {{"SUBCODE", 4}});
  const auto add = [&](int code, int column) {
    Db().Execute("EXECUTE PROCEDURE ADD_PPM(:k, 0, 0, 0, :code, 0, 1, 0, 0, 0, 0, :c, 'T', 0, :m)",
                 {{"k", anna}, {"code", code}, {"c", column}, {"m", kMarch}});
  };
  add(PayCodeKey("PM"), 0);
  add(PayCodeKey("PM"), 2);
  add(PayCodeKey("01"), 0);
  EXPECT_TRUE(ErrorOf([&] { add(0, 0); }).contains("šifrs nav atrasts"));
  EXPECT_THAT(Table("SELECT APR_NR, SUBCODE FROM A_PPM ORDER BY ISN"),
              ElementsAre("1 4", "1 2", "1 -"));
}

TEST_F(Procedures, ClosingTheMonthMovesItWholeToTheArchive) {
  const int anna =
      Hire({.more = {{"NEW_VUDU", 7.5}, {"NEW_VUDU_TL", "T"}, {"NEW_VUDU_DAT", kApril}}});
  const int idle = Hire(
      {.more = {{"VAC_DAYS_START", 9}, {"NEW_VUDU", 1200}, {"NEW_VUDU_DAT", kApril.addDays(1)}}});
  const int leaver = Hire({.to = kFebruary, .more = {{"NOSTR_ST", 160}}});
  const int paid_leaver = Hire({.to = kFebruary});
  AddEvent(anna, 23, {{"TXT1", "&&\n \a"}, {"ATPUTAS_LAIKS_MIN", "(("}});
  AddEvent(anna, 23, {{"TXT1", "second"}});
  AddPayment(anna, "03", 30, {{"KODS2", 3}, {"YESNO", "T"}, {"SUMMA1", 6}});
  AddPayLine(anna, {.code = "01", .amount = 1000, .days = 20, .hours = 160});
  AddPayLine(anna, {.code = "IN", .amount = 100, .month_offset = 1});
  AddPayLine(paid_leaver, {"PM", 40});
  WriteFigures(anna, {{"NOSTR_DD", 20}, {"VAC_DAYS_END", 1.5}});
  ChangeRow("N_STRV", UnitNamed("Administrācija"), {{"APGROZIJUMS", 5000}});
  SetRates({{"CLEAR_APGR", 1}, {"APR_NOS", "Marts"}});
  Db().Call("NOSL_VUDU");

  EXPECT_THAT(
      Table("SELECT ISKADRI, VUDU, SUMMA_IZM, VAC_DAYS_END, PAPILD_ST FROM A_ARC ORDER BY ISKADRI"),
      ElementsAre("1 1000 900 1,5 6", "2 1000 0 9 0", "4 1000 40 - 0"));
  EXPECT_THAT(Table("SELECT TABELE, ATPUTAS_LAIKS_MIN FROM A_ARC ORDER BY ISKADRI"),
              ElementsAre("&&\n \a ((", "- -", "- -"));
  EXPECT_THAT(Table("SELECT APR_NR, MEN, SUMMA, DD, ST FROM A_ARCPPM ORDER BY ISN"),
              ElementsAre("1 0 1000 20 160", "1 1 100 0 0", "1 0 40 0 0"));
  EXPECT_THAT(Table("SELECT APR_NR, NOS FROM A_ARCAPR"), ElementsAre("1 Marts"));
  EXPECT_EQ(CountRows("A_PPM") + CountRows("A_PPM_KARTE") + CountRows("A_APR_KADRI"), 0);
  EXPECT_EQ(CountRows("A_IZM"), 3);

  EXPECT_THAT(Table("SELECT MEN_S, MEN_B FROM N_PRM"), ElementsAre("01.04.2024 30.04.2024"));
  EXPECT_THAT(Calculations(), ElementsAre("01.04.2024 1 Zoze 1 0"));
  EXPECT_EQ(Values("N_KADRI", anna, "APR_STATUS, SUMMA_IZM, NOSTR_DD, VUDU, ZIME3, TL, NEW_VUDU"),
            "0 0 0 7,5 0 T -");
  EXPECT_EQ(Values("N_KADRI", idle, "VUDU, NEW_VUDU"), "1000 1200");
  EXPECT_EQ(Values("N_KADRI", leaver, "APR_STATUS, NOSTR_ST"), "-1 0");
  EXPECT_EQ(Db().SelectValue("SELECT APGROZIJUMS FROM N_STRV").toDouble(), 0);

  const auto close = [] { Db().Call("NOSL_VUDU"); };
  EXPECT_TRUE(ErrorOf(close).contains("nav ieraksta"));
  MoveOpenMonth(kMarch);
  EXPECT_TRUE(ErrorOf(close).contains("Attīrīt mēnesi"));
}

TEST_F(Procedures, EachMonthKeepsItsOwnCalculationWhileTheOpenMonthMoves) {
  const int anna = Hire();
  const int advance = AddDeduction(anna, "AV", 200, {{"DAT_B", QDate(2024, 12, 31)}});
  const auto move_to = [&](QDate month) {
    MoveOpenMonth(month);
    ChangeRow("A_IZM", advance, {{"DATUMS", month}});
  };
  AddPayLine(anna, {"01", 1000});
  SetRates({{"APR_NOS", "Marts"}, {"APR_STATUS", 3}});

  move_to(kApril);
  EXPECT_EQ(CurrentCalculation(), "2 Zoze 1 0");
  SetRates({{"APR_VEIDS", 2}, {"APR_NOS", "Avanss"}});
  CallFor("APR_AVANSS", anna);
  Db().Call("NOSL_AVANSS");

  move_to(kMarch);
  EXPECT_EQ(CurrentCalculation(), "1 Marts 1 3");
  EXPECT_EQ(Values("A_IZM", advance, "IGNORE"), "0");
  Db().Call("ATC_ALL_VUDU");
  EXPECT_THAT(Lines(anna), ElementsAre("2 AV 0 200"));

  AddPayLine(anna, {"01", 1000});
  Db().Call("NOSL_VUDU");
  ChangeRow("A_IZM", advance, {{"DATUMS", kApril}});
  EXPECT_THAT(Calculations(), ElementsAre("01.04.2024 1 Zoze 1 0", "01.04.2024 2 Avanss 2 11"));
  EXPECT_THAT(Lines(anna), ElementsAre("2 AV 0 200"));
  EXPECT_EQ(Values("A_IZM", advance, "IGNORE"), "1");
}

TEST_F(Procedures, DataServiceFillsOnlyWhatIsMissing) {
  const int bare = Hire({.more = {{"IESN_GRAM", Null()}, {"IR_NEAPL_MIN", Null()}, {"NAV_SN", 1}}});
  const int no_booklet = Hire({.booklet = false});
  ChangeRow("N_SIFRS", PayCodeKey("01"), {{"ISN_RELATED", PayCodeKey("03")}});
  Db().Call("CHK_ALL_GRAM");
  Db().Call("DB_DAKT");
  EXPECT_EQ(Values("N_KADRI", bare, "IESN_GRAM, IR_NEAPL_MIN, NAV_SN"), "01.01.2020 1 1");
  EXPECT_EQ(Values("N_KADRI", no_booklet, "IESN_GRAM, STATUS"), "- K");
  EXPECT_EQ(Values("N_SIFRS", PayCodeKey("01"), "SIFRS_RELATED"), "03");
}

}  // namespace
}  // namespace meldrux
