#pragma once

#include <QStringList>
#include <optional>

#include "userreports/catalogue.h"

// A report made in the designer is kept as a text of sections, which name the catalogue's columns
// by their keys:
//
//   [Meldruxs brīvas formas atskaite]
//   [TITLE]
//   Nav noteikts
//   [SELECT]
//   21
//   [ORDER]
//   21        ,ASC
//   ...
//   [END]

namespace meldrux {

inline constexpr char kNoTitle[] = "Nav noteikts";
inline const QStringList kAggregates = {"SUM", "AVG", "COUNT", "MAX", "MIN"};
inline const QStringList kOperators = {"=",  "!=", ">",       ">=",         "<",
                                       "<=", "->", "IS NULL", "IS NOT NULL"};
inline const QStringList kConnectives = {"VAI", "(", ")"};

// A sort, an aggregate or a condition. A line without a field is an "VAI", "(" or ")".
struct DefinitionLine {
  std::optional<int> key;
  QString word;  // The direction, the aggregate or the operator.
  QString value;

  bool operator==(const DefinitionLine&) const = default;
};

struct ReportDefinition {
  QString title = kNoTitle;
  std::vector<int> select;
  std::vector<DefinitionLine> order;
  std::vector<DefinitionLine> sum;
  std::vector<int> group;
  std::vector<DefinitionLine> where;

  bool operator==(const ReportDefinition&) const = default;
};

QString WriteDefinition(const ReportDefinition& definition);

// The stored text's sections, line by line.
struct DefinitionText {
  QString title = kNoTitle;
  QStringList select, order, sum, group, where;
};
DefinitionText SplitDefinition(const QString& text);

// The key in the first ten characters; an Error when there is none.
int LineKey(const QString& line);
// Characters 12 to 21, or the operator in 12 to 26, trimmed.
QString LineWord(const QString& line, int width = 10);
// Characters 28 to 127, trimmed.
QString LineValue(const QString& line);
bool HasNoField(const QString& line);

// Reads the text as the designer shows it: a shown column that the catalogue has lost is left
// out, one in a later section is an Error. What was read before an Error stays in `into`.
void ReadDefinition(const QString& text, const Catalogue& catalogue, ReportDefinition& into);

}  // namespace meldrux
