#include "userreports/template_expression.h"

#include <map>

#include "platform/host/error.h"
#include "support/cpu_time.h"
#include "support/test.h"

namespace meldrux {
namespace {

// One row of a report on pay, the totals of its aggregates by their order in the expression, the
// third page and a fixed day.
struct FakeScope : ExpressionScope {
  std::optional<QVariant> Field(const QString& name) const override {
    const auto found = fields.find(name);
    if (found == fields.end()) return std::nullopt;
    return found->second;
  }
  QVariant Total(const AggregateUse& use) const override { return totals.at(use.id); }
  int Page() const override { return 3; }
  QDate Today() const override { return {2024, 3, 20}; }

  std::map<QString, QVariant> fields{
      {"SALARY", 1000.0},
      {"HIGH", 1000.01},
      {"BONUS", 250},
      {"RATE", 0.255},
      {"ZERO", 0.0},
      {"NAME", "Jānis"},
      {"SURNAME", "Bērziņš"},
      {"HIRED", QDate(2019, 9, 2)},
      {"LEFT", QVariant()},
      {"A FIELD", "x y"},
      {"SCHEDULE.HOURS", 8},
      {"STAMP", QDateTime(QDate(2024, 1, 5), QTime(13, 0))},
      {"BLOB", QByteArray("x")},
  };
  std::map<int, QVariant> totals;
};

Expression Parsed(const QString& text) {
  ExpressionError error;
  Expression expression = Expression::Parse(text, &error);
  EXPECT_EQ(error.message, "") << text.toStdString();
  return expression;
}

QVariant ValueOf(const QString& text, const FakeScope& scope = {}) {
  return Parsed(text).Evaluate(scope);
}

TEST(TemplateExpression, EvaluatesOverTheRow) {
  const struct {
    const char* text;
    QVariant value;
  } cases[] = {
      // Arithmetic binds as at school, left to right within a level; NULL reads as 0.
      {"1 + 2 * 3", 7.0},
      {"(1 + 2) * 3", 9.0},
      {"10 - 4 - 3", 3.0},
      {"12 / 4 / 3", 1.0},
      {"-SALARY + BONUS", -750.0},
      {"LEFT + 1", 1.0},
      {"- LEFT", 0.0},
      // Joining shows numbers and dates as printed, NULL as nothing; + binds before &.
      {"NAME & ' ' & SURNAME", "Jānis Bērziņš"},
      {"'Likme ' & RATE & ', no ' & HIRED", "Likme 0,255, no 02.09.2019"},
      {"1 + 2 & LEFT & 'x'", "3x"},
      {R"('It''s ' & "a ""b""")", R"(It's a "b")"},
      {"STAMP & ''", "05.01.2024"},
      // Numbers compare by value, without the noise of binary fractions.
      {"SALARY > 1000", false},
      {"HIGH > 1000", true},
      {"SALARY >= 1000", true},
      {"SALARY <> 1000", false},
      {"0.1 + 0.2 = 0.3", true},
      {"BONUS < SALARY", true},
      {"LEFT = 0", true},
      {"LEFT = ''", true},
      {"NAME = 'Jānis'", true},
      {"NAME = 'jānis'", false},
      {"HIRED < TODAY", true},
      {"LEFT < HIRED", true},
      {"NOT SALARY > 1000", true},
      {"SALARY > 500 AND NAME = 'Jānis'", true},
      {"SALARY > 5000 OR BONUS = 250", true},
      {"NOT 1 = 1 OR 1 = 1", true},
      {"(1 = 1) = (2 = 2)", true},
      // IF evaluates only the branch it takes.
      {"IF(SALARY > 1000, 'virs', 'līdz')", "līdz"},
      {"IF(HIGH > 1000, 'virs', 'līdz')", "virs"},
      {"IF(ZERO = 0, 0, 1 / ZERO)", 0.0},
      {"IF(LEFT, 1, 2)", 2.0},
      {"IF(BONUS, 1, 2)", 1.0},
      // Halves away from zero, as money.
      {"ROUND(2.5)", 3.0},
      {"ROUND(-2.5)", -3.0},
      {"ROUND(2.675, 2)", 2.68},
      {"ROUND(1101 * RATE, 2)", 280.76},
      {"ROUND(SALARY / 3, 2)", 333.33},
      // Masks: a number's, a date's in Latvian, and nothing for NULL.
      {"FORMAT(-1234567.5, '#,##0.00')", "-1 234 567,50"},
      {"FORMAT(BONUS, '0.00 EUR')", "250,00 EUR"},
      {"FORMAT(HIRED, 'dd.MM.yyyy')", "02.09.2019"},
      {"FORMAT(HIRED, 'd. MMMM yyyy')", "2. septembris 2019"},
      {"FORMAT(LEFT, '#0.00')", ""},
      // The amount in words as the personnel documents print it: trimmed, inner blanks kept.
      {"WORDS(1234.56)", "Viens tūkstotis divi simti trīsdesmit četri EUR piecdesmit  seši  centi"},
      {"WORDS(-21.01)", "Divdesmit viens EUR  viens  cents"},
      {"WORDS(LEFT)", "0 EUR 0 centi"},
      // The page, the day, and names in any case, bracketed or of a block.
      {"'Lapa ' & PAGE", "Lapa 3"},
      {"TODAY", QDate(2024, 3, 20)},
      {"salary", 1000.0},
      {"[a field]", "x y"},
      {"Schedule.Hours", 8.0},
      {"schedule.[HOURS] * 2", 16.0},
      {"LEFT", QVariant()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const QVariant value = ValueOf(c.text);
    EXPECT_EQ(value.typeId(), c.value.typeId());
    EXPECT_EQ(value, c.value) << Expression::Display(value).toStdString();
  }
}

TEST(TemplateExpression, DecidesConditions) {
  const FakeScope scope;
  const struct {
    const char* text;
    bool holds;
  } cases[] = {{"", true},      {"   ", true},   {"SALARY > 1000", false}, {"HIGH > 1000", true},
               {"LEFT", false}, {"BONUS", true}, {"ZERO", false}};
  for (const auto& c : cases) EXPECT_EQ(Parsed(c.text).Holds(scope), c.holds) << c.text;

  EXPECT_TRUE(Parsed("").IsEmpty());
  EXPECT_EQ(Parsed("").Evaluate(scope), QVariant());
  EXPECT_THROW(Parsed("NAME").Holds(scope), Error);
}

TEST(TemplateExpression, HandsItsSumsAndCountsToThePrinter) {
  FakeScope row;
  const Expression expression =
      Parsed("SUM(SALARY * 2) + SUM(BONUS, 'report') + COUNT('Nodaļa') + COUNT() + SUM(LEFT)");
  const auto& uses = expression.Aggregates();
  ASSERT_EQ(uses.size(), 5u);
  const struct {
    AggregateKind kind;
    const char* level;
    QVariant added;
  } expected[] = {{AggregateKind::Sum, "", 2000.0},
                  {AggregateKind::Sum, "REPORT", 250.0},
                  {AggregateKind::Count, "NODAĻA", QVariant()},
                  {AggregateKind::Count, "", QVariant()},
                  {AggregateKind::Sum, "", 0.0}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(uses[i].id, i);
    EXPECT_EQ(uses[i].kind, expected[i].kind);
    EXPECT_EQ(uses[i].level, expected[i].level);
    EXPECT_EQ(uses[i].argument == nullptr, expected[i].kind == AggregateKind::Count);
    const QVariant added = Expression::EvaluateArgument(uses[i], row);
    EXPECT_EQ(added.typeId(), expected[i].added.typeId());
    EXPECT_EQ(added, expected[i].added);
  }

  // The totals come from the printer, whole numbers and NULL among them.
  row.totals = {{0, 4000.0}, {1, 500}, {2, 2}, {3, 7}, {4, QVariant()}};
  EXPECT_EQ(expression.Evaluate(row), 4509.0);
  row.totals = {{0, 3000.0}, {1, 3}};
  EXPECT_EQ(ValueOf("SUM(SALARY) / COUNT()", row), 1000.0);
}

TEST(TemplateExpression, NamesTheExpressionAndPlaceOfWhatFails) {
  FakeScope scope;
  scope.totals = {{0, "x"}};
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"MISSING + 1", R"~(Izteiksmē "MISSING + 1" 1. rakstzīmē nav lauka "MISSING".)~"},
      {"NAME * 2", R"~(Izteiksmē "NAME * 2" 1. rakstzīmē gaidīts skaitlis, bet ir teksts.)~"},
      {"SALARY / ZERO", R"~(Izteiksmē "SALARY / ZERO" 8. rakstzīmē dalīšana ar nulli.)~"},
      {"NAME > 5", R"~(Izteiksmē "NAME > 5" 6. rakstzīmē nevar salīdzināt tekstu ar skaitli.)~"},
      {"HIRED = (1 > 0)",
       R"~(Izteiksmē "HIRED = (1 > 0)" 7. rakstzīmē nevar salīdzināt datumu ar nosacījumu.)~"},
      {"ROUND(SALARY, 1.5)",
       "Izteiksmē \"ROUND(SALARY, 1.5)\" 15. rakstzīmē zīmju skaitam aiz komata jābūt veselam "
       "skaitlim no 0 līdz 10."},
      {"FORMAT(NAME, '0')",
       R"~(Izteiksmē "FORMAT(NAME, '0')" 8. rakstzīmē gaidīts skaitlis vai datums, bet ir teksts.)~"},
      {"FORMAT(SALARY, 2)",
       R"~(Izteiksmē "FORMAT(SALARY, 2)" 16. rakstzīmē gaidīta maska tekstā, bet ir skaitlis.)~"},
      {"IF(NAME, 1, 2)",
       R"~(Izteiksmē "IF(NAME, 1, 2)" 4. rakstzīmē gaidīts nosacījums, bet ir teksts.)~"},
      {"BLOB & ''",
       R"~(Izteiksmē "BLOB & ''" 1. rakstzīmē lauka "BLOB" vērtība nav skaitlis, teksts vai datums.)~"},
      {"SUM(SALARY)", R"~(Izteiksmē "SUM(SALARY)" 1. rakstzīmē kopsumma nav skaitlis.)~"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Parsed(c.text).Evaluate(scope);
      ADD_FAILURE() << "evaluated";
    } catch (const Error& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }

  // What a SUM adds for a row is evaluated on its own, yet names the whole expression.
  const Expression sum = Parsed("1 + SUM(NAME)");
  try {
    Expression::EvaluateArgument(sum.Aggregates()[0], scope);
    ADD_FAILURE() << "evaluated";
  } catch (const Error& error) {
    EXPECT_EQ(error.Message(),
              R"~(Izteiksmē "1 + SUM(NAME)" 9. rakstzīmē gaidīts skaitlis, bet ir teksts.)~");
  }
}

TEST(TemplateExpression, RefusesWhatDoesNotParse) {
  const QString brackets = QString(300, u'(') + "1" + QString(300, u')');
  QString terms = "1";
  for (int i = 0; i < 300; ++i) terms += "+1";
  const struct {
    QString text;
    const char* message;
    int position;
  } cases[] = {
      {"(SALARY + 1", "Gaidīts ')' 12. rakstzīmē", 12},
      {"SALARY +", "Gaidīta vērtība, bet ir izteiksmes beigas 9. rakstzīmē", 9},
      {"AND 1", "Gaidīta vērtība, bet ir 'AND' 1. rakstzīmē", 1},
      {"SALARY 12", "Negaidīts skaitlis '12' 8. rakstzīmē", 8},
      {"1 < 2 < 3", "Negaidīts '<' 7. rakstzīmē", 7},
      {"SALARY)", "Negaidīts ')' 7. rakstzīmē", 7},
      {"'abc", "Nenoslēgts teksts (trūkst pēdiņas) 1. rakstzīmē", 1},
      {"2 * [A field", "Nenoslēgts lauka nosaukums (trūkst ']') 5. rakstzīmē", 5},
      {"[ ]", "Iekavās [] nav lauka nosaukuma 1. rakstzīmē", 1},
      {"SALARY # 2", "Nesaprotama rakstzīme '#' 8. rakstzīmē", 8},
      {"BLOCK. + 1", "Pēc bloka nosaukuma gaidīts lauka nosaukums 8. rakstzīmē", 8},
      {"sqrt(4)", "Nezināma funkcija 'SQRT' 1. rakstzīmē", 1},
      {"1 + IF(A, B)", "IF gaida 3 vērtības 5. rakstzīmē", 5},
      {"COUNT('A', 'B')", "COUNT gaida ne vairāk kā 1 vērtību 1. rakstzīmē", 1},
      {"SUM(SALARY, LEVEL)", "Līmeņa nosaukumam jābūt tekstam pēdiņās 13. rakstzīmē", 13},
      {"SUM(1 + COUNT())", "COUNT nevar būt SUM iekšā 9. rakstzīmē", 9},
      {"ROUND(1, 2", "Gaidīts ')' 11. rakstzīmē", 11},
      {brackets, "Izteiksme ir pārāk sarežģīta 201. rakstzīmē", 201},
      {terms, "Izteiksme ir pārāk sarežģīta 400. rakstzīmē", 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    ExpressionError error{"before", 99};
    const Expression expression = Expression::Parse(c.text, &error);
    EXPECT_EQ(error.message, c.message);
    EXPECT_EQ(error.position, c.position);
    EXPECT_TRUE(expression.IsEmpty());
  }
}

// A page of a large report prints its rows through the same few expressions.
TEST(TemplateExpression, EvaluatesFiveThousandRowsInItsStride) {
  const std::vector<Expression> expressions = {
      Parsed("NAME & ' ' & SURNAME"),          Parsed("FORMAT(SALARY * 1.1, '#,##0.00')"),
      Parsed("IF(SALARY > 1000, 'virs', '')"), Parsed("ROUND(SALARY * RATE, 2)"),
      Parsed("WORDS(SALARY + BONUS)"),         Parsed("FORMAT(HIRED, 'dd.MM.yyyy')")};
  const Expression condition = Parsed("SALARY > 1000 AND NOT LEFT = 0 OR BONUS > 0");
  FakeScope scope;
  qsizetype printed = 0;
  const qint64 spent = Timed("5000 rows of 6 expressions and a condition", [&] {
    for (int row = 0; row < 5000; ++row) {
      scope.fields["SALARY"] = 900.0 + row;
      if (!condition.Holds(scope)) continue;
      for (const Expression& expression : expressions) {
        printed += Expression::Display(expression.Evaluate(scope)).size();
      }
    }
  });
  EXPECT_GT(printed, 0);
  EXPECT_LT(spent, 300);
}

}  // namespace
}  // namespace meldrux
