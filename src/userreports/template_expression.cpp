#include "userreports/template_expression.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "core/amount_in_words.h"
#include "platform/formats/latvian.h"
#include "platform/host/error.h"

namespace meldrux {

namespace {

using NodePtr = std::shared_ptr<const ExpressionNode>;

enum class NodeKind {
  Constant,
  Field,
  Page,
  Today,
  Negate,
  Not,
  Arithmetic,
  Join,
  Compare,
  And,
  Or,
  If,
  Round,
  Format,
  Words,
  Aggregate,
};

enum class Operator {
  None,
  Add,
  Subtract,
  Multiply,
  Divide,
  Equal,
  Unequal,
  Less,
  LessOrEqual,
  Greater,
  GreaterOrEqual
};

// A template is typed by hand; anything deeper than this is a mistake, not a report, and would
// only wear out the stack of the parser and of every evaluation.
constexpr int kDeepest = 200;
constexpr int kMostDecimals = 10;

}  // namespace

// A node of the tree that the parser builds once; copies of an expression share it unchanged.
class ExpressionNode {
 public:
  NodeKind kind = NodeKind::Constant;
  Operator op = Operator::None;
  int position = 0;  // From 1, where the node is written; errors while evaluating name it.
  QVariant constant;
  QString name;        // A field's, in capitals.
  int aggregate = 0;   // Of a SUM or COUNT: its place in Expression::Aggregates().
  QString expression;  // Of what a SUM adds: the text it belongs to, for its errors.
  std::vector<NodePtr> children;
  int depth = 1;  // Of the tree below it, itself included.
};

namespace {

// ---------------------------------------------------------------------------------------------
// The messages

QString At(int position) { return QString(" %1. rakstzīmē").arg(position); }

// A value's kind, as "ir ..." and "ar ..." say it.
struct KindWords {
  const char* nominative;
  const char* accusative;
};

KindWords KindOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Double:
      return {"skaitlis", "skaitli"};
    case QMetaType::QString:
      return {"teksts", "tekstu"};
    case QMetaType::QDate:
      return {"datums", "datumu"};
    case QMetaType::Bool:
      return {"nosacījums", "nosacījumu"};
    default:
      return {"tukša vērtība", "tukšu vērtību"};
  }
}

// ---------------------------------------------------------------------------------------------
// Reading the text

enum class TokenKind { End, Number, Text, Name, Symbol };

struct Token {
  TokenKind kind = TokenKind::End;
  int position = 0;
  QString text;  // A name in capitals, a text's value, or the symbol.
  double number = 0;
  bool bracketed = false;  // A name written as [A field].

  bool Is(const char* symbol) const { return kind == TokenKind::Symbol && text == symbol; }
  bool IsWord(const char* word) const {
    return kind == TokenKind::Name && !bracketed && text == word;
  }
};

struct SyntaxError {
  QString message;
  int position;
};

[[noreturn]] void Fail(const QString& what, int position) {
  throw SyntaxError{what + At(position), position};
}

QString Shown(const Token& token) {
  switch (token.kind) {
    case TokenKind::End:
      return "izteiksmes beigas";
    case TokenKind::Number:
      return QString("skaitlis '%1'").arg(FormatNumber(token.number));
    case TokenKind::Text:
      return "teksts";
    case TokenKind::Name:
      return QString(token.bracketed ? "'[%1]'" : "'%1'").arg(token.text);
    case TokenKind::Symbol:
      return "'" + token.text + "'";
  }
  return {};
}

bool StartsName(QChar c) { return c.isLetter() || c == u'_'; }
bool ContinuesName(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

std::vector<Token> Tokens(const QString& text) {
  std::vector<Token> tokens;
  const qsizetype length = text.size();
  qsizetype i = 0;
  while (true) {
    while (i < length && text[i].isSpace()) ++i;
    Token token;
    token.position = int(i) + 1;
    if (i == length) {
      tokens.push_back(token);
      return tokens;
    }
    const QChar c = text[i];
    if (c.isDigit()) {
      const qsizetype start = i;
      while (i < length && text[i].isDigit()) ++i;
      if (i + 1 < length && text[i] == u'.' && text[i + 1].isDigit()) {
        ++i;
        while (i < length && text[i].isDigit()) ++i;
      }
      token.kind = TokenKind::Number;
      token.number = QLocale::c().toDouble(QStringView(text).mid(start, i - start));
    } else if (c == u'\'' || c == u'"') {
      token.kind = TokenKind::Text;
      ++i;
      while (true) {
        if (i == length) Fail("Nenoslēgts teksts (trūkst pēdiņas)", token.position);
        if (text[i] == c) {
          if (i + 1 < length && text[i + 1] == c) {
            token.text += c;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        token.text += text[i++];
      }
    } else if (c == u'[') {
      token.kind = TokenKind::Name;
      token.bracketed = true;
      const qsizetype close = text.indexOf(u']', i + 1);
      if (close < 0) Fail("Nenoslēgts lauka nosaukums (trūkst ']')", token.position);
      token.text = text.mid(i + 1, close - i - 1).trimmed().toUpper();
      if (token.text.isEmpty()) Fail("Iekavās [] nav lauka nosaukuma", token.position);
      i = close + 1;
    } else if (StartsName(c)) {
      token.kind = TokenKind::Name;
      const qsizetype start = i;
      while (i < length && ContinuesName(text[i])) ++i;
      token.text = text.mid(start, i - start).toUpper();
    } else {
      token.kind = TokenKind::Symbol;
      static const char* const kPairs[] = {"<>", "<=", ">="};
      for (const char* pair : kPairs) {
        if (QStringView(text).mid(i, 2) == QLatin1StringView(pair)) token.text = pair;
      }
      if (token.text.isEmpty()) {
        if (!QStringView(u"+-*/&=<>(),.").contains(c)) {
          Fail(QString("Nesaprotama rakstzīme '%1'").arg(c), token.position);
        }
        token.text = c;
      }
      i += token.text.size();
    }
    tokens.push_back(token);
  }
}

// Recursive descent, from the loosest binding to the tightest:
//   OR, AND, NOT, a comparison, &, + and -, * and /, unary minus, a value.
class Parser {
 public:
  explicit Parser(const QString& text) : tokens_(Tokens(text)) {}

  NodePtr Whole() {
    NodePtr root = Or();
    if (Current().kind != TokenKind::End) Fail("Negaidīts " + Shown(Current()), Current().position);
    return root;
  }

  std::vector<AggregateUse> TakeAggregates() { return std::move(aggregates_); }

 private:
  const Token& Current() const { return tokens_[next_]; }
  const Token& Take() { return tokens_[next_++]; }
  bool TakeIf(const char* symbol) {
    if (!Current().Is(symbol)) return false;
    ++next_;
    return true;
  }
  void Expect(const char* symbol) {
    if (!TakeIf(symbol)) Fail(QString("Gaidīts '%1'").arg(symbol), Current().position);
  }

  static std::shared_ptr<ExpressionNode> Make(NodeKind kind, int position,
                                              std::vector<NodePtr> children = {}) {
    auto node = std::make_shared<ExpressionNode>();
    node->kind = kind;
    node->position = position;
    node->children = std::move(children);
    for (const NodePtr& child : node->children)
      node->depth = std::max(node->depth, child->depth + 1);
    if (node->depth > kDeepest) Fail("Izteiksme ir pārāk sarežģīta", position);
    return node;
  }

  // Guards the stack against a text of a thousand brackets.
  struct Deeper {
    explicit Deeper(Parser& parser) : parser(parser) {
      if (++parser.depth_ > kDeepest)
        Fail("Izteiksme ir pārāk sarežģīta", parser.Current().position);
    }
    ~Deeper() { --parser.depth_; }
    Parser& parser;
  };

  NodePtr Or() {
    Deeper deeper(*this);
    NodePtr left = And();
    while (Current().IsWord("OR")) {
      const int position = Take().position;
      left = Make(NodeKind::Or, position, {left, And()});
    }
    return left;
  }

  NodePtr And() {
    NodePtr left = Not();
    while (Current().IsWord("AND")) {
      const int position = Take().position;
      left = Make(NodeKind::And, position, {left, Not()});
    }
    return left;
  }

  NodePtr Not() {
    if (!Current().IsWord("NOT")) return Comparison();
    Deeper deeper(*this);
    const int position = Take().position;
    return Make(NodeKind::Not, position, {Not()});
  }

  NodePtr Comparison() {
    static const std::pair<const char*, Operator> kComparisons[] = {
        {"=", Operator::Equal},        {"<>", Operator::Unequal}, {"<", Operator::Less},
        {"<=", Operator::LessOrEqual}, {">", Operator::Greater},  {">=", Operator::GreaterOrEqual}};
    NodePtr left = Join();
    for (const auto& [symbol, op] : kComparisons) {
      if (!Current().Is(symbol)) continue;
      const int position = Take().position;
      auto node = Make(NodeKind::Compare, position, {left, Join()});
      node->op = op;
      return node;
    }
    return left;
  }

  NodePtr Join() {
    NodePtr left = Sum();
    while (Current().Is("&")) {
      const int position = Take().position;
      left = Make(NodeKind::Join, position, {left, Sum()});
    }
    return left;
  }

  NodePtr Sum() {
    NodePtr left = Product();
    while (Current().Is("+") || Current().Is("-")) {
      const Token& sign = Take();
      auto node = Make(NodeKind::Arithmetic, sign.position, {left, Product()});
      node->op = sign.text == "+" ? Operator::Add : Operator::Subtract;
      left = node;
    }
    return left;
  }

  NodePtr Product() {
    NodePtr left = Unary();
    while (Current().Is("*") || Current().Is("/")) {
      const Token& sign = Take();
      auto node = Make(NodeKind::Arithmetic, sign.position, {left, Unary()});
      node->op = sign.text == "*" ? Operator::Multiply : Operator::Divide;
      left = node;
    }
    return left;
  }

  NodePtr Unary() {
    if (!Current().Is("-")) return Value();
    Deeper deeper(*this);
    const int position = Take().position;
    return Make(NodeKind::Negate, position, {Unary()});
  }

  NodePtr Value() {
    const Token& token = Take();
    switch (token.kind) {
      case TokenKind::Number: {
        auto node = Make(NodeKind::Constant, token.position);
        node->constant = token.number;
        return node;
      }
      case TokenKind::Text: {
        auto node = Make(NodeKind::Constant, token.position);
        node->constant = token.text;
        return node;
      }
      case TokenKind::Name:
        return Named(token);
      case TokenKind::Symbol:
        if (token.Is("(")) {
          NodePtr inner = Or();
          Expect(")");
          return inner;
        }
        [[fallthrough]];
      case TokenKind::End:
        break;
    }
    Fail("Gaidīta vērtība, bet ir " + Shown(token), token.position);
  }

  NodePtr Named(const Token& token) {
    if (!token.bracketed && Current().Is("(")) return Function(token);
    if (token.IsWord("PAGE")) return Make(NodeKind::Page, token.position);
    if (token.IsWord("TODAY")) return Make(NodeKind::Today, token.position);
    if (!token.bracketed) {
      for (const char* word : {"AND", "OR", "NOT"}) {
        if (token.text == word) Fail("Gaidīta vērtība, bet ir " + Shown(token), token.position);
      }
    }
    auto node = Make(NodeKind::Field, token.position);
    node->name = token.text;
    if (TakeIf(".")) {
      const Token& field = Take();
      if (field.kind != TokenKind::Name) {
        Fail("Pēc bloka nosaukuma gaidīts lauka nosaukums", field.position);
      }
      node->name += u'.' + field.text;
    }
    return node;
  }

  std::vector<NodePtr> Arguments() {
    std::vector<NodePtr> arguments;
    Expect("(");
    if (TakeIf(")")) return arguments;
    do arguments.push_back(Or());
    while (TakeIf(","));
    Expect(")");
    return arguments;
  }

  NodePtr Function(const Token& name) {
    struct Known {
      const char* name;
      NodeKind kind;
      int fewest, most;
      const char* count;
    };
    static const Known kFunctions[] = {
        {"IF", NodeKind::If, 3, 3, "3 vērtības"},
        {"ROUND", NodeKind::Round, 1, 2, "1 vai 2 vērtības"},
        {"FORMAT", NodeKind::Format, 2, 2, "2 vērtības"},
        {"WORDS", NodeKind::Words, 1, 1, "1 vērtību"},
        {"SUM", NodeKind::Aggregate, 1, 2, "1 vai 2 vērtības"},
        {"COUNT", NodeKind::Aggregate, 0, 1, "ne vairāk kā 1 vērtību"},
    };
    const auto known = std::ranges::find(kFunctions, name.text, &Known::name);
    if (known == std::end(kFunctions)) {
      Fail(QString("Nezināma funkcija '%1'").arg(name.text), name.position);
    }

    const bool aggregate = known->kind == NodeKind::Aggregate;
    if (aggregate && in_aggregate_) {
      Fail(QString("%1 nevar būt SUM iekšā").arg(name.text), name.position);
    }
    in_aggregate_ = aggregate;
    std::vector<NodePtr> arguments = Arguments();
    in_aggregate_ = false;
    if (int(arguments.size()) < known->fewest || int(arguments.size()) > known->most) {
      Fail(QString("%1 gaida %2").arg(name.text, known->count), name.position);
    }

    if (!aggregate) return Make(known->kind, name.position, std::move(arguments));
    return Aggregate(name, std::move(arguments));
  }

  NodePtr Aggregate(const Token& name, std::vector<NodePtr> arguments) {
    AggregateUse use{.id = int(aggregates_.size()),
                     .kind = name.text == "SUM" ? AggregateKind::Sum : AggregateKind::Count};
    const size_t level_at = use.kind == AggregateKind::Sum ? 1 : 0;
    if (arguments.size() > level_at) {
      const ExpressionNode& level = *arguments[level_at];
      if (level.kind != NodeKind::Constant || level.constant.typeId() != QMetaType::QString) {
        Fail("Līmeņa nosaukumam jābūt tekstam pēdiņās", level.position);
      }
      use.level = level.constant.toString().trimmed().toUpper();
    }
    if (use.kind == AggregateKind::Sum) use.argument = arguments[0];
    aggregates_.push_back(use);

    auto node = Make(NodeKind::Aggregate, name.position);
    node->aggregate = use.id;
    return node;
  }

  std::vector<Token> tokens_;
  size_t next_ = 0;
  int depth_ = 0;
  bool in_aggregate_ = false;
  std::vector<AggregateUse> aggregates_;
};

// ---------------------------------------------------------------------------------------------
// Evaluating

// Two numbers that differ only by what binary arithmetic leaves behind are equal: 0.1 + 0.2 is
// 0.3. Otherwise the values themselves are compared, not their printed cents, since fields hold
// hours, rates and days as well as money: 1000.01 is above 1000.
int CompareNumbers(double left, double right) {
  constexpr double kNoise = 1e-12;
  if (std::abs(left - right) <= kNoise * std::max({1.0, std::abs(left), std::abs(right)})) return 0;
  return left < right ? -1 : 1;
}

// A field's value as the language knows it: null, a double, a QString, a QDate or a bool.
std::optional<QVariant> Normal(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
      return QVariant();
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::Bool:
      return value.isNull() ? QVariant() : value;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::Long:
      return value.isNull() ? QVariant() : QVariant(value.toDouble());
    case QMetaType::QDate:
      return value.toDate().isValid() ? value : QVariant();
    case QMetaType::QDateTime: {
      const QDate date = value.toDateTime().date();
      return date.isValid() ? QVariant(date) : QVariant();
    }
    default:
      return std::nullopt;
  }
}

class Evaluator {
 public:
  Evaluator(const ExpressionScope& scope, const QString& text,
            const std::vector<AggregateUse>* aggregates)
      : scope_(scope), text_(text), aggregates_(aggregates) {}

  QVariant Value(const ExpressionNode& node) const {
    switch (node.kind) {
      case NodeKind::Constant:
        return node.constant;
      case NodeKind::Field:
        return Field(node);
      case NodeKind::Page:
        return double(scope_.Page());
      case NodeKind::Today: {
        const QDate today = scope_.Today();
        return today.isValid() ? QVariant(today) : QVariant();
      }
      case NodeKind::Negate: {
        const double value = -Number(*node.children[0]);
        return value == 0 ? 0.0 : value;
      }
      case NodeKind::Not:
        return !Truth(*node.children[0]);
      case NodeKind::Arithmetic:
        return Arithmetic(node);
      case NodeKind::Join:
        return Expression::Display(Value(*node.children[0])) +
               Expression::Display(Value(*node.children[1]));
      case NodeKind::Compare:
        return Compare(node);
      case NodeKind::And:
        return Truth(*node.children[0]) && Truth(*node.children[1]);
      case NodeKind::Or:
        return Truth(*node.children[0]) || Truth(*node.children[1]);
      case NodeKind::If:
        return Value(*node.children[Truth(*node.children[0]) ? 1 : 2]);
      case NodeKind::Round:
        return Round(node);
      case NodeKind::Format:
        return Format(node);
      case NodeKind::Words:
        // As the personnel documents print it: without the leading and trailing blanks.
        return AmountInWords(Number(*node.children[0]), "EUR").trimmed();
      case NodeKind::Aggregate:
        return Total(node);
    }
    return {};
  }

  double Number(const ExpressionNode& node) const {
    const QVariant value = Value(node);
    if (value.typeId() == QMetaType::Double) return value.toDouble();
    if (value.isNull()) return 0;
    Wrong(node.position, "gaidīts skaitlis", value);
  }

  bool Truth(const ExpressionNode& node) const { return Truth(Value(node), node.position); }

  bool Truth(const QVariant& value, int position) const {
    switch (value.typeId()) {
      case QMetaType::Bool:
        return value.toBool();
      case QMetaType::Double:
        return value.toDouble() != 0;
      case QMetaType::UnknownType:
        return false;
      default:
        Wrong(position, "gaidīts nosacījums", value);
    }
  }

  [[noreturn]] void Fail(int position, const QString& what) const {
    throw Error(QString("Izteiksmē \"%1\"%2 %3.").arg(text_, At(position), what));
  }

 private:
  [[noreturn]] void Wrong(int position, const char* expected, const QVariant& value) const {
    Fail(position, QString("%1, bet ir %2").arg(expected, KindOf(value).nominative));
  }

  QVariant Field(const ExpressionNode& node) const {
    const std::optional<QVariant> value = scope_.Field(node.name);
    if (!value) Fail(node.position, QString("nav lauka \"%1\"").arg(node.name));
    const std::optional<QVariant> normal = Normal(*value);
    if (!normal) {
      Fail(node.position,
           QString("lauka \"%1\" vērtība nav skaitlis, teksts vai datums").arg(node.name));
    }
    return *normal;
  }

  QVariant Arithmetic(const ExpressionNode& node) const {
    const double left = Number(*node.children[0]);
    const double right = Number(*node.children[1]);
    switch (node.op) {
      case Operator::Add:
        return left + right;
      case Operator::Subtract:
        return left - right;
      case Operator::Multiply:
        return left * right;
      default:
        if (right == 0) Fail(node.position, "dalīšana ar nulli");
        return left / right;
    }
  }

  QVariant Compare(const ExpressionNode& node) const {
    QVariant left = Value(*node.children[0]);
    QVariant right = Value(*node.children[1]);
    // A null takes the kind of what it is compared with: 0, the empty text, no date, false.
    if (left.isNull() && !right.isNull()) left = QVariant(right.metaType());
    if (right.isNull() && !left.isNull()) right = QVariant(left.metaType());

    int order = 0;
    if (left.typeId() != right.typeId()) {
      Fail(node.position, QString("nevar salīdzināt %1 ar %2")
                              .arg(KindOf(left).accusative, KindOf(right).accusative));
    }
    switch (left.typeId()) {
      case QMetaType::Double:
        order = CompareNumbers(left.toDouble(), right.toDouble());
        break;
      case QMetaType::QString:
        order = left.toString().compare(right.toString());
        break;
      case QMetaType::QDate: {
        const QDate a = left.toDate(), b = right.toDate();
        order = a < b ? -1 : b < a ? 1 : 0;
        break;
      }
      case QMetaType::Bool:
        order = int(left.toBool()) - int(right.toBool());
        break;
      default:
        break;  // Both null.
    }
    switch (node.op) {
      case Operator::Equal:
        return order == 0;
      case Operator::Unequal:
        return order != 0;
      case Operator::Less:
        return order < 0;
      case Operator::LessOrEqual:
        return order <= 0;
      case Operator::Greater:
        return order > 0;
      default:
        return order >= 0;
    }
  }

  QVariant Round(const ExpressionNode& node) const {
    const double value = Number(*node.children[0]);
    int decimals = 0;
    if (node.children.size() > 1) {
      const double wanted = Number(*node.children[1]);
      if (wanted != std::floor(wanted) || wanted < 0 || wanted > kMostDecimals) {
        Fail(node.children[1]->position,
             QString("zīmju skaitam aiz komata jābūt veselam skaitlim no 0 līdz %1")
                 .arg(kMostDecimals));
      }
      decimals = int(wanted);
    }
    return RoundTo(value, decimals);
  }

  QVariant Format(const ExpressionNode& node) const {
    const QVariant value = Value(*node.children[0]);
    const QVariant mask = Value(*node.children[1]);
    if (mask.typeId() != QMetaType::QString && !mask.isNull()) {
      Wrong(node.children[1]->position, "gaidīta maska tekstā", mask);
    }
    switch (value.typeId()) {
      case QMetaType::Double:
        return FormatMask(value.toDouble(), mask.toString());
      case QMetaType::QDate: {
        static const QLocale kLatvian(QLocale::Latvian, QLocale::Latvia);
        return mask.isNull() ? FormatDate(value.toDate())
                             : kLatvian.toString(value.toDate(), mask.toString());
      }
      case QMetaType::UnknownType:
        return QString();
      default:
        Wrong(node.children[0]->position, "gaidīts skaitlis vai datums", value);
    }
  }

  QVariant Total(const ExpressionNode& node) const {
    const AggregateUse& use = (*aggregates_)[node.aggregate];
    const std::optional<QVariant> total = Normal(scope_.Total(use));
    if (!total || (total->typeId() != QMetaType::Double && !total->isNull())) {
      Fail(node.position, "kopsumma nav skaitlis");
    }
    return total->isNull() ? 0.0 : *total;
  }

  const ExpressionScope& scope_;
  const QString& text_;
  const std::vector<AggregateUse>* aggregates_;
};

}  // namespace

Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(const Expression&) = default;
Expression& Expression::operator=(const Expression&) = default;

Expression Expression::Parse(const QString& text, ExpressionError* error) {
  Expression expression;
  expression.text_ = text;
  if (error) *error = {};
  if (text.trimmed().isEmpty()) return expression;
  try {
    Parser parser(text);
    expression.root_ = parser.Whole();
    expression.aggregates_ = parser.TakeAggregates();
    // What a SUM adds is evaluated without the rest of the expression, yet names it on an error.
    for (AggregateUse& use : expression.aggregates_) {
      if (!use.argument) continue;
      auto argument = std::make_shared<ExpressionNode>(*use.argument);
      argument->expression = text;
      use.argument = argument;
    }
  } catch (const SyntaxError& wrong) {
    if (error) *error = {wrong.message, wrong.position};
    return Expression();
  }
  return expression;
}

bool Expression::IsEmpty() const { return !root_; }

QVariant Expression::Evaluate(const ExpressionScope& scope) const {
  if (!root_) return {};
  return Evaluator(scope, text_, &aggregates_).Value(*root_);
}

bool Expression::Holds(const ExpressionScope& scope) const {
  if (!root_) return true;
  const Evaluator evaluator(scope, text_, &aggregates_);
  return evaluator.Truth(*root_);
}

QVariant Expression::EvaluateArgument(const AggregateUse& use, const ExpressionScope& scope) {
  if (!use.argument) return {};
  return Evaluator(scope, use.argument->expression, nullptr).Number(*use.argument);
}

QString Expression::Display(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::UnknownType:
      return {};
    case QMetaType::QString:
      return value.toString();
    case QMetaType::QDate:
      return FormatDate(value.toDate());
    case QMetaType::QDateTime:
      return FormatDate(value.toDateTime().date());
    case QMetaType::Bool:
      return value.toBool() ? "Jā" : "Nē";
    default: {
      bool number = false;
      const double figure = value.toDouble(&number);
      return number ? FormatNumber(figure) : value.toString();
    }
  }
}

}  // namespace meldrux
