#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

// The small language of a printing template's fields and conditions. It reads the row, the
// totals of its group, block or report, the page's number and the date; it reaches nothing else.
//
//   SALARY * 12                      arithmetic: + - * /, unary minus, brackets
//   NAME & ' ' & SURNAME             joining text
//   SALARY > 1000                    comparisons: = <> < <= > >=, with AND, OR, NOT; numbers
//                                    by their values, texts as written, NULL as 0, '' or no date
//   IF(SALARY > 1000, 'virs 1000', '')
//   ROUND(SALARY / 3, 2)             halves away from zero, as money is rounded
//   FORMAT(SALARY, '#,##0.00')       a number mask, or a date mask such as 'dd.MM.yyyy'
//   WORDS(SALARY)                    the amount in Latvian words, trimmed
//   SUM(SALARY)  COUNT()             of the group, block or report where the element prints
//   SUM(SALARY, 'REPORT')            of a named level instead: 'REPORT', a block's name, or
//                                    the field of a group
//   PAGE  TODAY                      the page's number and the day of printing
//   [A field]  BLOCK.FIELD           a field with any name; a field of a block's current row
//
// Names and functions are read in any case. Numbers are written with a point; texts between
// single or double quotes, a quote doubled inside. NULL reads as 0 in arithmetic and as the empty
// text in joining.

namespace meldrux {

struct ExpressionError {
  QString message;  // In Latvian: what is wrong, ending with where: "Gaidīts ')' 14. rakstzīmē".
  int position = 0;  // The character where it is wrong, counted from 1.
};

enum class AggregateKind { Sum, Count };

class ExpressionNode;

// A SUM or COUNT inside an expression. The printer keeps its running total over the rows of its
// level and hands it back through ExpressionScope::Total.
struct AggregateUse {
  int id = 0;  // Unique within its expression, counted from 0.
  AggregateKind kind = AggregateKind::Sum;
  QString level;  // In capitals; empty for the level where the element prints.
  // What a SUM adds for each row; null for COUNT.
  std::shared_ptr<const ExpressionNode> argument;
};

// What an expression reads while it is evaluated.
class ExpressionScope {
 public:
  virtual ~ExpressionScope() = default;
  // The value of a field of the current row, or of "BLOCK.FIELD" of a block's current row; none
  // when there is no such field, which stops the evaluation with an error. The name comes in
  // capitals, as the columns of a result are named.
  virtual std::optional<QVariant> Field(const QString& name) const = 0;
  // The running total of an aggregate of the expression being evaluated.
  virtual QVariant Total(const AggregateUse& use) const = 0;
  virtual int Page() const = 0;
  virtual QDate Today() const = 0;
};

class Expression {
 public:
  // The empty expression: its value is null, and as a condition it holds.
  Expression();
  ~Expression();
  Expression(const Expression&);
  Expression& operator=(const Expression&);

  // The expression, or what is wrong with it and where.
  static Expression Parse(const QString& text, ExpressionError* error);

  bool IsEmpty() const;
  const QString& Text() const { return text_; }
  // Its SUMs and COUNTs, in the order they are written.
  const std::vector<AggregateUse>& Aggregates() const { return aggregates_; }

  // Its value: null, a double, a QString, a QDate or a bool. Throws meldrux::Error (in Latvian,
  // naming the expression) for a field that is not there or a value of the wrong kind.
  QVariant Evaluate(const ExpressionScope& scope) const;
  // As a band's or an element's condition: set when it holds; empty holds.
  bool Holds(const ExpressionScope& scope) const;
  // What a SUM adds for one row, evaluated in the row's scope: a double, 0 for null. Null for
  // a COUNT, which adds one a row.
  static QVariant EvaluateArgument(const AggregateUse& use, const ExpressionScope& scope);

  // Its value as printed without a mask: numbers in their Latvian form, dates as dd.MM.yyyy.
  static QString Display(const QVariant& value);

 private:
  QString text_;
  std::shared_ptr<const ExpressionNode> root_;
  std::vector<AggregateUse> aggregates_;
};

}  // namespace meldrux
