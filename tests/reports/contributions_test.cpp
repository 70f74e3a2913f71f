#include "core/months.h"
#include "platform/printing/exports.h"
#include "reports/state/contribution_file.h"
#include "reports/state/ui/contribution_printout.h"
#include "support/cpu_time.h"
#include "support/payroll_fixture.h"
#include "support/printouts.h"

namespace meldrux {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;
using Group = ContributionGroup;

const QDate kJanuary(2025, 1, 1);
const QDate kFebruary(2025, 2, 1);
const QDate kMarch(2025, 3, 1);

// 1000.00 with its 105.00 + 235.90 of contributions and 228.23 of tax.
const std::vector<TestPayLine> kUsualPay = {
    {"01", 1000, 21, 168}, {"SN", 105}, {"IN", 228.23}, {"AV", 200}, {"US", 235.90}};

class Contributions : public PayrollTest {
 protected:
  Contributions() : PayrollTest(kMarch) {
    SetCompany({{"NOS", "SIA A & B"}, {"REG_NR", "40003124321"}, {"ALGAS_DAT", 5}});
  }

  static int Paid(const TestEmployee& employee, const std::vector<TestPayLine>& pay = kUsualPay) {
    const int key = Hire(employee);
    for (const TestPayLine& line : pay) AddPayLine(key, line);
    ChangeRow("N_KADRI", key, employee.more);
    return key;
  }

  static std::vector<ContributionLine> LinesOf(const ContributionRequest& request) {
    return ContributionLines(request, ReadContributionRows(request));
  }

  static QString Surnames(const ContributionRequest& request) {
    QString surnames;
    for (const ContributionLine& line : LinesOf(request)) surnames += line.surname;
    return surnames;
  }

  static QByteArray File(QDate month, bool tax_offset = false) {
    return ContributionFile(month, LinesOf({month, Group::File, tax_offset}));
  }

  // The header's values, then each table's tag and rows, a text each.
  static QStringList Values(const QByteArray& file) {
    QStringList texts = {""};
    QString table;
    QXmlStreamReader xml(file);
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name().startsWith(u"Tab")) table = xml.name().toString();
      if (xml.isStartElement() && xml.name() == u"R") texts << table;
      if (xml.isCharacters() && !xml.isWhitespace()) texts.last() += " " + xml.text().toString();
    }
    EXPECT_FALSE(xml.hasError());
    for (QString& text : texts) text = text.simplified();
    return texts;
  }

  static Printed Print(const ContributionRequest& request) {
    return ReadPrintout(Report_SocNod(request, LinesOf(request)));
  }
};

TEST_F(Contributions, WritesTheDeclarationByteForByte) {
  Paid({.personal_code = "010180-12345", .more = {{"HAS_RISK", 1}, {"NOSTR_ST", 168.5}}});
  Paid({.name = "Jānis Kārlis Eduards",
        .surname = "Ozols <&> Liepa",
        .personal_code = "32123456789",
        .more = {{"PENSIONARS", "T"}, {"NOSTR_ST", 7.5}}},
       {{"01", 740}, {"SN", 77.70}, {"IN", 38.84}, {"US", 174.57}});

  QByteArray expected = R"(<?xml version="1.0" encoding="UTF-8" ?>
<DokDDZv4 xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
    <ParskGads>2025</ParskGads>
    <ParskMen>3</ParskMen>
    <NmrKods>40003124321</NmrKods>
    <IzmaksasDatums>05</IzmaksasDatums>
    <Talrunis>67000000</Talrunis>
    <Ienakumi>1740.00</Ienakumi>
    <Iemaksas>593.17</Iemaksas>
    <PrecizetieIenakumi>0.00</PrecizetieIenakumi>
    <PrecizetasIemaksas>0.00</PrecizetasIemaksas>
    <IeturetaisNodoklis>267.07</IeturetaisNodoklis>
    <RiskaNodeva>0.36</RiskaNodeva>
    <Tab1>
            <R>
                <PersonasKods>01018012345</PersonasKods>
                <VardsUzvards>Bērziņa Anna                  </VardsUzvards>
                <Statuss>DN</Statuss>
                <Ienakumi>1000.00</Ienakumi>
                <Iemaksas>340.90</Iemaksas>
                <PrecizetieIenakumi>0.00</PrecizetieIenakumi>
                <PrecizetasIemaksas>0.00</PrecizetasIemaksas>
                <IeturetaisNodoklis>228.23</IeturetaisNodoklis>
                <DarbaVeids>1</DarbaVeids>
                <RiskaNodevasPazime>1</RiskaNodevasPazime>
                <RiskaNodeva>0.36</RiskaNodeva>
                <Stundas>168</Stundas>
            </R>
    </Tab1>
    <Tab2 />
    <Tab3>
            <R>
                <PersonasKods>32123456789</PersonasKods>
                <VardsUzvards>Ozols &lt;&amp;&gt; Liepa Jānis Kārlis E</VardsUzvards>
                <Statuss>DP</Statuss>
                <Ienakumi>740.00</Ienakumi>
                <Iemaksas>252.27</Iemaksas>
                <PrecizetieIenakumi>0.00</PrecizetieIenakumi>
                <PrecizetasIemaksas>0.00</PrecizetasIemaksas>
                <IeturetaisNodoklis>38.84</IeturetaisNodoklis>
                <DarbaVeids>1</DarbaVeids>
                <RiskaNodevasPazime>0</RiskaNodevasPazime>
                <RiskaNodeva>0.00</RiskaNodeva>
                <Stundas>8</Stundas>
            </R>
    </Tab3>
    <Tab4 />
    <Tab5 />
    <Tab6 />
    <Tab7 />
    <Tab8 />
    <Tab9 />
    <Tab10 />
    <Tab11 />
    <Tab12 />
    <Tab13 />
    <Tab14 />
</DokDDZv4>
)";
  EXPECT_EQ(File(kMarch), "\xEF\xBB\xBF" + expected.replace("\n", "\r\n"));
}

TEST_F(Contributions, DeclaresEveryKindOfEmployeeInTheFileAndOnPaper) {
  SetCompany({{"MEN_PED", "T"}});
  SetRates({{"APDR_SN", 400}, {"APDR_IN", 300}});
  Paid({.surname = "A", .more = {{"NAV_SN", 1}}}, {{"01", 100}, {"SN", 9}, {"NA", 500}});
  Paid({.surname = "B", .more = {{"HAS_RISK", 1}, {"NOSTR_ST", 160}}},
       {{"01", 100}, {"ATK", 20}, {"NMA", 7}, {"NA", 450}, {"IN", 30}});
  Paid({.surname = "C", .more = {{"NEREZID", 1}}}, {{"01", 100}, {"NA", 310}, {"IN", 25}});
  Paid({.surname = "D", .salary = 500, .more = {{"NO_SALARY", 1}, {"SOC_UZN", 117.95}}},
       {{"SN", 52.5}});
  Paid({.surname = "E", .more = {{"AGREEMENT_TYPE", 1}}},
       {{"01", 100},
        {"IN", 25},
        {.code = "04", .amount = 900, .month_offset = 1},
        {.code = "PM", .amount = 1200, .month_offset = -1},
        {.code = "SN", .amount = 126, .month_offset = -1},
        {.code = "US", .amount = 283.08, .month_offset = -1}});
  const int child = Paid({.surname = "F", .born = QDate(2010, 4, 1)});
  const int disabled = Paid({.surname = "G", .more = {{"INVALIDS", 1}}}, {{"01", 10}});
  const int third_group = Paid({.surname = "H", .more = {{"INVALIDS", 1}}}, {{"01", 10}});
  AddEvent(child, 21, {{"YESNO2", "T"}});
  AddEvent(disabled, 21, {{"YESNO2", "T"}, {"KODS1", 2}});
  AddEvent(third_group, 21, {{"YESNO2", "T"}, {"KODS1", 3}});

  EXPECT_THAT(
      Values(File(kMarch)),
      ElementsAre("2025 3 40003000001 31 67000000 1000.00 170.45 1200.00 409.08 258.23 0.36",
                  "Tab1 01019012345 A Anna DN 100.00 0.00 0.00 0.00 0.00 M 0 0.00 0",
                  "Tab1 01019012345 B Anna DN 170.00 0.00 0.00 0.00 30.00 1 1 0.36 160",
                  "Tab1 01019012345 C Anna DN 110.00 0.00 0.00 0.00 0 1 0 0.00 0",
                  "Tab1 01019012345 D Anna DN 500.00 170.45 0.00 0.00 0.00 1 0 0.00 0",
                  "Tab1 01019012345 E Anna DN 100.00 0.00 1200.00 409.08 0 1 0 0.00 0",
                  "Tab1 01019012345 H Anna DN 10.00 0.00 0.00 0.00 0.00 1 0 0.00 0",
                  "Tab2 01019012345 F Anna DN 0.00 0.00 0.00 0.00 228.23 1 0 0.00 0",
                  "Tab2 01019012345 G Anna DI 10.00 0.00 0.00 0.00 0.00 1 0 0.00 0"));

  const Printed printed = Print({kMarch});
  printed.Snapshot("contributions_printout");
  EXPECT_THAT(
      printed.Lines(),
      IsSupersetOf({"2025.g. Martā",
                    "2 | 010190-12345 | Anna B | 170,00 | 0,00 | 0,00 | 30,00 | 0,36 | 23 | 160,00",
                    "3 | 010190-12345 | Anna C | 100,00 | 0,00 | 0,00 | 23",
                    "4 | 010190-12345 | Anna D | 0,00 | 170,45 | 0,00 | 0,00 | 23",
                    "5 | 010190-12345 | Anna E | 100,00 | 0,00 | 1200,00 | 409,08 | 23",
                    "6 | 010190-12345 | Anna F | -- | -- | -- | -- | 228,23 | 23",
                    "KOPĀ | 490,00 | 170,45 | 1 200,00 | 409,08 | 258,23 | 0,36",
                    "Datums: | 2025.gads 20.Marts"}));
  EXPECT_TRUE(printed.Has("[X] | darba ņēmēji, kuri ir apdrošināmi"));
}

TEST_F(Contributions, ListsEachGroupInTheOpenAndInAClosedMonth) {
  const std::vector<TestEmployee> staff = {
      {.surname = "Z", .unit = "Cehs"},
      {.surname = "Č", .born = QDate(2010, 2, 28)},
      {.surname = "D", .born = QDate(2010, 3, 31)},
      {.surname = "P", .more = {{"PENSIONARS", "T"}}},
      {.surname = "I", .more = {{"PENSIONARS_IZD", "T"}}},
  };
  for (const TestEmployee& employee : staff) AddClosedMonth(Paid(employee), kFebruary, kUsualPay);
  AddClosedMonth(Hire({.surname = "L", .to = QDate(2025, 2, 10)}), kFebruary, kUsualPay);
  AddClosedMonth(Hire({.surname = "N"}), kFebruary);

  const struct {
    Group group;
    const char *february, *march;
  } cases[] = {
      {Group::FullyInsured, "ČDLZ", "ČDZ"},
      {Group::Disabled, "ČDLZ", "ČDZ"},
      {Group::OldAgePensioners, "P", "P"},
      {Group::ServicePensioners, "I", "I"},
      {Group::Aged15To17, "Č", "ČD"},
      {Group::Under15, "D", ""},
      {Group::Leavers, "", ""},
      {Group::File, "ČDILPZ", "ČDIPZ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.group));
    EXPECT_EQ(Surnames({kFebruary, c.group}), c.february);
    EXPECT_EQ(Surnames({kMarch, c.group}), c.march);
  }

  const Selection workshop = {.units = {{UnitNamed("Cehs")}},
                              .calculations = {{1}},
                              .employment = Selection::Employment::Working};
  EXPECT_EQ(Surnames({.month = kFebruary, .selection = workshop}), "Z");
  EXPECT_EQ(Surnames({.month = kMarch, .selection = workshop}), "Z");
  EXPECT_EQ(
      Surnames({.month = kMarch, .selection = {.order = {Selection::SortField::PersonnelNumber}}}),
      "ZČD");
}

TEST_F(Contributions, CountsPayAheadInItsMonthAndACorrectedMonthOnce) {
  const int anna = Paid({}, {{"01", 500}, {.code = "PM", .amount = 100, .month_offset = -1}});
  AddClosedMonth(anna, kFebruary, {{"01", 1000}, {.code = "04", .amount = 300, .month_offset = 1}});
  ChangeRow("N_KADRI", anna, {{"PENSIONARS", "T"}});

  EXPECT_THAT(
      Values(File(kFebruary)).mid(1),
      ElementsAre("Tab1 01019012345 Bērziņa Anna DN 1000.00 0.00 0.00 0.00 0.00 1 0 0.00 0"));
  EXPECT_EQ(Surnames({kFebruary, Group::OldAgePensioners}), "");
  EXPECT_THAT(
      Values(File(kMarch)).mid(1),
      ElementsAre("Tab3 01019012345 Bērziņa Anna DP 800.00 0.00 100.00 0.00 0.00 1 0 0.00 0"));
}

TEST_F(Contributions, WithTheOffsetReportsLastMonthsTaxAndLeavers) {
  const int stays = Paid({.surname = "A"});
  AddClosedMonth(stays, kFebruary, {{"01", 900}, {"IN", 200}});
  const int left = Hire(
      {.surname = "B", .to = QDate(2025, 2, 28), .more = {{"HAS_RISK", 1}, {"PENSIONARS", "T"}}});
  AddClosedMonth(left, kFebruary, kUsualPay);
  AddClosedMonth(Hire({.surname = "C", .to = QDate(2025, 1, 31)}), kJanuary, kUsualPay);

  const auto expected =
      ElementsAre("2025 3 40003124321 05 67000000 1000.00 340.90 0.00 0.00 428.23 0.00",
                  "Tab1 01019012345 A Anna DN 1000.00 340.90 0.00 0.00 200.00 1 0 0.00 0",
                  "Tab4 01019012345 B Anna DP 0.00 0.00 0.00 0.00 228.23 I 0 0.00 0");
  EXPECT_THAT(Values(File(kMarch, true)), expected);

  const Printed leavers = Print({kMarch, Group::Leavers, true});
  EXPECT_TRUE(leavers.Has("1 | 010190-12345 | Anna B | 0,00 | 0,00 | 0,00 | 228,23 | 0,00 | 23"));
  EXPECT_TRUE(leavers.Has("[X] | personas, kuras nav"));

  // A leaver who was archived in both months is still declared once.
  AddClosedMonth(left, kMarch, {{"NMA", 1}});
  EXPECT_THAT(Values(File(kMarch, true)), expected);
}

TEST_F(Contributions, ConvertsLinesIntoTheReportMonthsCurrency) {
  const int anna = Paid({}, {{"01", 1000}, {.code = "NA", .amount = 1000, .month_offset = -2}});
  AddClosedMonth(anna, kJanuary, {{"01", 500}, {.code = "04", .amount = 100, .month_offset = 2}});
  AddClosedMonth(anna, kFebruary, {{.code = "NA", .amount = 1000, .month_offset = -1}});
  ChangeRow("A_ARCPRM", MonthRatesKey(kJanuary), {{"PAMAT_VAL", 0}, {"APDR_SN", 400}});

  // 100 lats are 142.29 euro; 2000 euro are 1405.61 lats, 1005.61 above the limit.
  EXPECT_EQ(LinesOf({kMarch}).at(0).income, 1142.29);
  EXPECT_EQ(LinesOf({kJanuary}).at(0).income, 1505.61);
  EXPECT_TRUE(Print({kJanuary}).Has("(latos)"));
}

TEST_F(Contributions, TakesAThousandEmployeesWithTwoYearsOfHistoryInItsStride) {
  const int model = Paid({});
  for (int back = 1; back <= 24; ++back) AddClosedMonth(model, AddMonths(kMarch, -back), kUsualPay);
  CloneEmployee(model, 999);

  for (const QDate month : {kMarch, kFebruary}) {
    const qint64 start = CpuMilliseconds();
    const QByteArray file = File(month, true);
    EXPECT_LT(CpuMilliseconds() - start, 2000);
    EXPECT_TRUE(file.contains("<Iemaksas>340900.00</Iemaksas>"));
  }
}

TEST_F(Contributions, EveryTotalOfALongListStaysUnderItsColumnInText) {
  // Totals too wide for their narrow columns, side by side.
  const int model = Paid({}, {{"01", 98765.43},
                              {"SN", 10370.37},
                              {"IN", 18259.87},
                              {"US", 23298.77},
                              {.code = "PM", .amount = 12000, .month_offset = -1},
                              {.code = "SN", .amount = 1260, .month_offset = -1},
                              {.code = "US", .amount = 2830.80, .month_offset = -1}});
  CloneEmployee(model, 199);
  Db().Execute("UPDATE a_ppm SET men = -1 WHERE summa IN (12000, 1260, 2830.80)");
  Db().Execute("UPDATE n_kadri SET has_risk = 1, nostr_st = 168");
  const Printed printed = Print({kMarch});
  const QStringList lines =
      QString::fromLocal8Bit(print::PlainTextOf(printed.title, printed.pages)).split(u'\n');
  const auto line_with = [&](const QString& start) {
    const auto found = std::ranges::find_if(
        lines, [&](const QString& line) { return line.trimmed().startsWith(start); });
    return found == lines.end() ? QString() : *found;
  };
  // Where each amount of a line ends, counted in letters from the left.
  const auto ends = [](const QString& line) {
    static const QRegularExpression amount(R"((?<!\d)\d+( \d{3})*,\d\d)");
    std::vector<qsizetype> ends;
    for (const auto& match : amount.globalMatch(line)) ends.push_back(match.capturedEnd());
    return ends;
  };

  const QString totals_line = line_with("KOPĀ");
  EXPECT_TRUE(totals_line.simplified().endsWith(
      "19 753 086,00 6 733 828,00 2 400 000,00 818 160,00 3651974,00 72,00"))
      << totals_line.toStdString();
  // Columns 4 to 9 of the last row and of the totals end alike, and column 11 of the row after.
  const std::vector<qsizetype> row = ends(line_with("200 "));
  const std::vector<qsizetype> totals = ends(totals_line);
  ASSERT_EQ(row.size(), 7u);
  EXPECT_EQ(totals, std::vector(row.begin(), row.end() - 1));
  // Each ends after the number of its own column's caption and before the next one's.
  const QString numbers = line_with("1 ");
  const auto number_at = [&](int column) {
    return numbers.indexOf(QRegularExpression(QString(R"(\b%1\b)").arg(column)));
  };
  for (int column = 4; column <= 9; ++column) {
    SCOPED_TRACE(column);
    EXPECT_LT(number_at(column), row[column - 4]);
    EXPECT_GT(number_at(column + 1), row[column - 4]);
  }
}

}  // namespace
}  // namespace meldrux
