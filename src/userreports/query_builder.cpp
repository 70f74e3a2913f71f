#include "userreports/query_builder.h"

#include <QRegularExpression>

#include "platform/formats/latvian.h"
#include "platform/host/error.h"
#include "userreports/definition.h"

namespace meldrux {
namespace {

struct Selected {
  const CatalogueTable* table;
  const CatalogueField* field;

  QString Qualified() const { return table->name + "." + field->name; }
};

// A key of a line after [SELECT]: one that the catalogue lacks stops the report.
Selected SelectedOf(int key, const Catalogue& catalogue) {
  const CatalogueField* field = catalogue.Field(key);
  const CatalogueTable* table = field ? catalogue.Table(field->table) : nullptr;
  if (!field || !table) {
    throw Error(QString("Atskaites definīcijā ir lauks %1, kura vairs nav katalogā.").arg(key));
  }
  return {table, field};
}

QString Unquoted(const QString& value) {
  if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\'')) {
    return value.mid(1, value.size() - 2);
  }
  return value;
}

QString TextLiteral(const QString& text) { return "'" + QString(text).replace("'", "''") + "'"; }

class Where {
 public:
  // Joins first, each once.
  void AddJoin(const QString& condition) {
    if (!joins_.contains(condition)) joins_ << condition;
  }

  void AddCondition(const QString& condition) {
    Separate();
    user_ += condition;
    after_operand_ = true;
  }

  void AddConnective(const QString& word) {
    if (word == "(") {
      Separate();
      user_ += "(";
      ++depth_;
      after_operand_ = false;
    } else if (word == ")") {
      if (!after_operand_ || depth_ == 0) Refuse();
      user_ += ")";
      --depth_;
    } else {
      if (!after_operand_) Refuse();
      user_ += " OR ";
      after_operand_ = false;
    }
    grouped_ = true;
  }

  QString Text() const {
    if (grouped_ && (depth_ != 0 || !after_operand_)) Refuse();
    QStringList parts = joins_;
    if (!user_.isEmpty()) parts << (grouped_ ? "(" + user_ + ")" : user_);
    return parts.isEmpty() ? QString() : " WHERE " + parts.join(" AND ");
  }

 private:
  void Separate() {
    if (after_operand_) user_ += " AND ";
  }

  [[noreturn]] static void Refuse() {
    throw Error(
        "Nosacījumos \"VAI\" un iekavas nestāv pareizi: katrai \"(\" ir vajadzīga sava "
        "\")\", un \"VAI\" jāstāv starp diviem nosacījumiem.");
  }

  QStringList joins_;
  QString user_;
  int depth_ = 0;
  bool after_operand_ = false;
  bool grouped_ = false;
};

// Joins a table to the others in FROM by each of its reference columns.
void BuildJoinConditions(const CatalogueTable& table, const QStringList& from,
                         const Catalogue& catalogue, Where& where) {
  for (const CatalogueField* reference : catalogue.ReferencesOf(table.isn)) {
    const CatalogueTable* target = catalogue.Table(reference->related);
    if (target && from.contains(target->name)) {
      where.AddJoin(table.name + "." + reference->name + "=" + target->name + "." + target->key);
    }
  }
}

}  // namespace

QDate ConditionDate(const QString& value) {
  static const QRegularExpression kDate(R"(^(\d{1,2})[./-](\d{1,2})[./-](\d{4})$)");
  const auto parts = kDate.match(Unquoted(value.trimmed()).trimmed());
  return parts.hasMatch() ? QDate(parts.captured(3).toInt(), parts.captured(2).toInt(),
                                  parts.captured(1).toInt())
                          : QDate();
}

QString ConditionLiteral(const QString& type, const QString& value) {
  if (type == "N") {
    const std::optional<double> number = ParseNumber(value);
    if (!number) throw Error(QString("Nosacījuma vērtība \"%1\" nav skaitlis.").arg(value));
    return QString::number(*number, 'g', 15);
  }
  if (type == "D") {
    const QDate date = ConditionDate(value);
    if (!date.isValid()) throw Error(QString("Nosacījuma vērtība \"%1\" nav datums.").arg(value));
    return "'" + date.toString("dd.MM.yyyy") + "'";
  }
  if (type == "L") {
    bool is_number = false;
    const int key = value.section(u'[', 0, 0).trimmed().toInt(&is_number);
    if (!is_number)
      throw Error(QString("Nosacījuma vērtība \"%1\" nav ieraksta numurs.").arg(value));
    return QString::number(key);
  }
  return TextLiteral(Unquoted(value));
}

QStringList BuildReportSql(const QString& definition, const Catalogue& catalogue) {
  if (definition.isEmpty()) throw Error("Nav ko veidot...");
  const DefinitionText text = SplitDefinition(definition);

  QStringList tables;  // In the order of their first shown column.
  std::vector<int> table_keys;
  QStringList items;
  std::vector<Selected> shown;
  for (const QString& line : text.select) {
    const CatalogueField* field = catalogue.Field(LineKey(line));
    const CatalogueTable* table = field ? catalogue.Table(field->table) : nullptr;
    if (!table) continue;
    if (!tables.contains(table->name)) {
      tables << table->name;
      table_keys.push_back(table->isn);
    }
    shown.push_back({table, field});
    items << shown.back().Qualified();
  }
  if (items.isEmpty()) throw Error("Atskaitē nav neviena lauka.");

  Where where;
  for (const Selected& column : shown) BuildJoinConditions(*column.table, tables, catalogue, where);

  // An aggregate takes its column out of the grouping, which is otherwise every shown column.
  QStringList grouped = items;
  QHash<QString, QString> aggregated;
  for (const QString& line : text.sum) {
    const Selected column = SelectedOf(LineKey(line), catalogue);
    const QString kind = LineWord(line).toUpper();
    if (!kAggregates.contains(kind)) {
      throw Error(QString("Nezināms summēšanas veids \"%1\".").arg(LineWord(line)));
    }
    const qsizetype at = items.indexOf(column.Qualified());
    if (at < 0) continue;
    const QString expression = kind + "(" + column.Qualified() + ")";
    items[at] = expression + " AS " + column.field->name;
    grouped.removeOne(column.Qualified());
    if (!aggregated.contains(column.Qualified())) aggregated.insert(column.Qualified(), expression);
  }
  QString group_by;
  if (!aggregated.isEmpty()) {
    if (!grouped.isEmpty()) group_by = " GROUP BY  " + grouped.join(", ");
  } else {
    QStringList by;
    for (const QString& line : text.group) by << SelectedOf(LineKey(line), catalogue).Qualified();
    if (!by.isEmpty()) group_by = " GROUP BY " + by.join(", ");
  }

  QStringList order;
  for (const QString& line : text.order) {
    const Selected column = SelectedOf(LineKey(line), catalogue);
    const QString direction = LineWord(line).toUpper();
    if (direction != "ASC" && direction != "DESC") {
      throw Error(QString("Nezināma kārtošanas secība \"%1\".").arg(LineWord(line)));
    }
    // The database orders by an aggregate only as the expression itself.
    order << aggregated.value(column.Qualified(), column.Qualified()) + " " + direction;
  }

  for (const QString& line : text.where) {
    const QString word = LineWord(line, 15).toUpper();
    if (HasNoField(line)) {
      if (!kConnectives.contains(word)) {
        throw Error(QString("Nosacījumā ir nezināms vārds \"%1\".").arg(LineWord(line, 15)));
      }
      where.AddConnective(word);
      continue;
    }
    const Selected column = SelectedOf(LineKey(line), catalogue);
    if (!kOperators.contains(word)) {
      throw Error(QString("Nosacījumā ir nezināma izteiksme \"%1\".").arg(LineWord(line, 15)));
    }
    // Only a reference's value carries the row's name in brackets after its key.
    const QString value = LineValue(line);
    if (word == "IS NULL" || word == "IS NOT NULL") {
      where.AddCondition(column.Qualified() + " " + word);
    } else if (word == "->") {
      where.AddCondition(column.Qualified() + " CONTAINING " + TextLiteral(Unquoted(value)));
    } else {
      where.AddCondition(column.Qualified() + " " + word + " " +
                         ConditionLiteral(column.field->type, value));
    }
  }

  return {"SELECT  " + items.join(", "),
          tables.isEmpty() ? QString() : " FROM " + tables.join(" , ") + " ", where.Text(),
          group_by, order.isEmpty() ? QString() : " ORDER BY " + order.join(", ")};
}

}  // namespace meldrux
