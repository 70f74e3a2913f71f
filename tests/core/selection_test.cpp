#include "core/selection.h"

#include "support/payroll_fixture.h"

namespace meldrux {
namespace {

using S = Selection;

const QDate kFebruary(2024, 2, 1);

class Selections : public PayrollTest {
 protected:
  // The surnames that a query without pay lines and without the parameters row finds.
  static QString Found(const Selection& selection, TableSet tables) {
    const QString from = tables == TableSet::OpenMonth
                             ? "n_kadri"
                             : "n_kadri JOIN a_arc ON a_arc.iskadri = n_kadri.isn "
                               "JOIN a_arcprm ON a_arcprm.isn = a_arc.isarcprm";
    return ColumnTexts("SELECT n_kadri.uzvards FROM " + from + " " +
                       selection.GetWhere("WHERE", tables) + " " +
                       selection.GetOrder("ORDER BY", tables))
        .join("");
  }
};

TEST(SelectionText, JoinsGroupsAndNamesTheTableSet) {
  const Selection chosen{.units = {{3, "Birojs"}, {7, "Cehs"}}, .pension = S::Pension::Others};
  EXPECT_EQ(chosen.GetWhere("AND", TableSet::OpenMonth),
            "AND (n_kadri.isstrv=3 OR n_kadri.isstrv=7) AND (n_kadri.pensionars = 'F')");
  EXPECT_EQ(chosen.GetWhere("AND", TableSet::Archive, {.units = true}),
            "AND (n_strv.isn=3 OR n_strv.isn=7) AND (a_arc.pensionars = 'F')");
  EXPECT_EQ(chosen.GetStrStrv("Struktūrvienība(s): "), "Struktūrvienība(s): Birojs, Cehs");
  EXPECT_EQ(chosen.GetStrBanka("Banka(s): "), "");
  EXPECT_EQ(Selection().GetWhere("AND", TableSet::Archive), "");

  const Selection lines{.employees = {{15, "Ozols"}},
                        .calculations = {{12, "Zoze"}},
                        .pay_codes = {{4, "Prēmija"}},
                        .piecework = {{2, "Kastes"}}};
  EXPECT_EQ(
      lines.GetWhere("AND", TableSet::Archive, {.pay_lines = true}),
      "AND (n_kadri.isn=15) AND (a_arcppm.apr_nr=12) AND (a_arcppm.issifrs=4) AND (a_izm.kods3=2)");
}

TEST(SelectionText, OrdersByNameUnlessToldOtherwise) {
  EXPECT_EQ(Selection().GetOrderByPosition("ORDER BY"), "ORDER BY 3, 4");
  const Selection chosen{
      .order = {S::SortField::PersonalCode, S::SortField::Name, S::SortField::Unit}};
  EXPECT_EQ(chosen.GetOrderByPosition("ORDER BY"), "ORDER BY 1,3, 4,6");
  EXPECT_EQ(chosen.GetOrder("ORDER BY", TableSet::Archive),
            "ORDER BY a_arc.isstrv,a_arc.uzvards,a_arc.vards,n_kadri.per_kods");
}

TEST_F(Selections, FindTheSamePeopleInTheOpenMonthAndInTheArchive) {
  const int bank = BankNamed("Pirmā", "BANKLV2X");
  const int a = Hire({.surname = "A",
                      .born = QDate(1950, 2, 3),
                      .more = {{"PENSIONARS", "T"}, {"VS", "S"}, {"ISBANK", bank}}});
  const int b = Hire({.surname = "B",
                      .booklet = false,
                      .to = QDate(2024, 3, 15),
                      .unit = "Cehs",
                      .more = {{"VS", "V"}, {"NEREZID", 1}, {"AGREEMENT_TYPE", 1}}});
  const int c = Hire({.surname = "C", .to = QDate(2024, 2, 29), .position = "Sargs"});
  for (const int employee : {a, b, c}) {
    const TestPayLine line = {.code = "01", .amount = 1, .more = {{"APR_NR", employee}}};
    AddPayLine(employee, line);
    AddClosedMonth(employee, kFebruary, {line});
  }

  const struct {
    Selection selection;
    const char* found;
  } cases[] = {
      {{}, "ABC"},
      {{.units = {{UnitNamed("Cehs")}}}, "B"},
      {{.positions = {{PositionNamed("Sargs")}}}, "C"},
      {{.employees = {{a}, {c}}, .schedules = {{1}}}, "AC"},
      {{.calculations = {{b}, {c}}}, "BC"},
      {{.pension = S::Pension::Pensioners}, "A"},
      {{.status = S::Status::Secondary}, "B"},
      {{.bank = S::Bank::None}, "BC"},
      {{.bank = S::Bank::One, .one_bank = {bank}}, "A"},
      {{.employment = S::Employment::Left}, "B"},
      {{.employment = S::Employment::Left, .period = {kFebruary, kFebruary}}, "C"},
      {{.employment = S::Employment::Working, .period = {kFebruary, QDate(2024, 3, 1)}}, "AB"},
      {{.sex = S::Sex::Men}, "B"},
      {{.born = {{QDate(1950, 2, 1), QDate(1950, 2, 3)}}}, "A"},
      {{.pension = S::Pension::Others, .residence = S::Residence::Others}, "C"},
      {{.agreement = S::Agreement::Employment}, "AC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selection.GetWhere("", TableSet::OpenMonth).toStdString());
    EXPECT_EQ(Found(c.selection, TableSet::OpenMonth), c.found);
    EXPECT_EQ(Found(c.selection, TableSet::Archive), c.found);
  }

  // Without a period, each table set judges by its own month's end.
  EXPECT_EQ(Found({.employment = S::Employment::Working}, TableSet::OpenMonth), "A");
  EXPECT_EQ(Found({.employment = S::Employment::Working}, TableSet::Archive), "AB");
}

TEST_F(Selections, TakeThousandsOfEmployees) {
  const Row model = RowOf("N_KADRI", Hire());
  Selection selection;
  QStringList expected;
  for (int number = 2; number <= 5000; ++number) {
    const int key = Db().Insert("N_KADRI", {{"TAB_NR", number},
                                            {"UZVARDS", "Ozols"},
                                            {"VUDU", 1},
                                            {"ISSTRV", model.Int("ISSTRV")},
                                            {"ISAMATS", model.Int("ISAMATS")},
                                            {"ISDGR", 1}});
    if (number % 7 == 0) continue;
    selection.employees.push_back({key});
    expected << QString::number(number);
  }
  std::ranges::reverse(selection.employees);

  EXPECT_EQ(ColumnTexts("SELECT tab_nr FROM n_kadri " +
                        selection.GetWhere("WHERE", TableSet::OpenMonth) + " ORDER BY 1"),
            expected);
}

}  // namespace
}  // namespace meldrux
