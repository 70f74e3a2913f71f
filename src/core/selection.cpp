#include "core/selection.h"

#include "core/months.h"

namespace meldrux {
namespace {

struct TableNames {
  QString TblKadri;
  QString TblPrm;
  QString TblPpm;
};

TableNames NamesOf(TableSet tables) {
  if (tables == TableSet::Archive) return {"a_arc", "a_arcprm", "a_arcppm"};
  return {"n_kadri", "n_prm", "a_ppm"};
}

template <class Text>
QStringList TextsOf(const Selection::Items& items, Text text) {
  QStringList texts;
  for (const Selection::Item& item : items) texts << std::invoke(text, item);
  return texts;
}

QString KeyText(const Selection::Item& item) { return QString::number(item.key); }

// Halves the sorted keys until few are left, so that a row takes a dozen comparisons whatever their
// number. The server would try every item of a flat list on every row, and refuses one of 1500.
QString SearchAmong(const QString& column, std::span<const int> keys) {
  constexpr size_t kFewKeys = 8;
  if (keys.size() <= kFewKeys) {
    QStringList texts;
    for (const int key : keys) texts << QString::number(key);
    return column + " IN (" + texts.join(u',') + ")";
  }
  const size_t half = keys.size() / 2;
  return QString("IIF(%1 < %2, %3, %4)")
      .arg(column, QString::number(keys[half]), SearchAmong(column, keys.first(half)),
           SearchAmong(column, keys.subspan(half)));
}

QString AnyOf(const QString& column, const Selection::Items& items) {
  constexpr size_t kLongestPlainList = 50;
  if (items.size() <= kLongestPlainList) {
    return TextsOf(items, [&](const auto& item) { return column + "=" + KeyText(item); })
        .join(" OR ");
  }
  std::vector<int> keys;
  for (const Selection::Item& item : items) keys.push_back(item.key);
  std::ranges::sort(keys);
  return SearchAmong(column, keys);
}

QString Literal(QDate date) { return "'" + date.toString(Qt::ISODate) + "'"; }

// The condition of an option's choice; the first choice, "all", has none.
template <class Choice>
QString ConditionOf(Choice choice, const QStringList& conditions) {
  return conditions.value(static_cast<int>(choice) - 1);
}

QString PayLineCondition(const QString& column, const Selection::Items& items, TableSet tables,
                         JoinedTables joined) {
  const QString lines = AnyOf(NamesOf(tables).TblPpm + "." + column, items);
  if (lines.isEmpty() || joined.pay_lines) return lines;
  if (tables == TableSet::Archive) {
    return "a_arc.isn IN (select a_arcppm.isarc from a_arcppm where " + lines + ")";
  }
  return "EXISTS (SELECT 1 FROM a_ppm WHERE a_ppm.iskadri = n_kadri.isn AND (" + lines + "))";
}

QString EmploymentCondition(const Selection& selection, TableSet tables, JoinedTables joined) {
  const auto working_on = [](const QString& day) {
    return QString(
               "(n_kadri.dat_no <= %1) %2AND (n_kadri.dat_lidz IS NULL %2OR n_kadri.dat_lidz > %1)")
        .arg(day, QString(6, u'\t'));
  };
  const auto left_within = [](const QString& from, const QString& to) {
    return QString("(n_kadri.dat_lidz >= %1 AND n_kadri.dat_lidz <= %2)").arg(from, to);
  };

  const auto [from, to] = selection.period;
  if (from.isValid() && to.isValid()) {
    return ConditionOf(selection.employment, {working_on(Literal(to)),
                                              left_within(Literal(from), Literal(MonthEnd(to)))});
  }
  const QString condition = ConditionOf(
      selection.employment,
      {working_on(NamesOf(tables).TblPrm + ".men_b"), left_within("n_prm.men_s", "n_prm.men_b")});
  if (joined.parameters || !condition.contains("n_prm.")) return condition;
  return "EXISTS (SELECT 1 FROM n_prm WHERE " + condition + ")";
}

QString BirthCondition(const std::optional<Selection::Dates>& born) {
  if (!born) return {};
  return "n_kadri.dzg >= " + Literal(born->from) + " AND n_kadri.dzg <= " + Literal(born->to);
}

// `fields` has a text for every sort field.
QString OrderText(const QString& prefix, std::set<Selection::SortField> order,
                  const QStringList& fields) {
  if (order.empty()) order = {Selection::SortField::Name};
  QStringList chosen;
  for (const Selection::SortField field : order) chosen << fields[static_cast<int>(field)];
  return prefix + " " + chosen.join(u',');
}

}  // namespace

QString Selection::GetWhere(const QString& prefix, TableSet tables, JoinedTables joined) const {
  const QString staff = NamesOf(tables).TblKadri;
  QStringList groups = {
      AnyOf(joined.units ? "n_strv.isn" : staff + ".isstrv", units),
      AnyOf(staff + ".isamats", positions),
      AnyOf("n_kadri.isn", employees),
      PayLineCondition("apr_nr", calculations, tables, joined),
      PayLineCondition("issifrs", pay_codes, tables, joined),
      AnyOf("a_izm.kods3", piecework),
      AnyOf(staff + ".isdgr", schedules),
      ConditionOf(pension, {staff + ".pensionars = 'T'", staff + ".pensionars = 'F'"}),
      ConditionOf(status, {staff + ".status = 'G'", staff + ".status = 'K'"}),
      ConditionOf(bank, {"n_kadri.isbank IS NOT NULL", "n_kadri.isbank IS NULL",
                         "n_kadri.isbank  = " + KeyText(one_bank)}),
      EmploymentCondition(*this, tables, joined),
      ConditionOf(sex, {"n_kadri.vs = 'V'", "n_kadri.vs = 'S'"}),
      BirthCondition(born),
      ConditionOf(residence, {staff + ".nerezid = 1",
                              staff + ".nerezid IS NULL OR " + staff + ".nerezid = 0"}),
      ConditionOf(agreement, {staff + ".agreement_type = 0 OR " + staff + ".agreement_type IS NULL",
                              staff + ".agreement_type = 1", staff + ".agreement_type = 2"}),
  };
  groups.removeAll(QString());
  return groups.isEmpty() ? QString() : prefix + " (" + groups.join(") AND (") + ")";
}

QString Selection::GetOrder(const QString& prefix, TableSet tables) const {
  const QString staff = NamesOf(tables).TblKadri;
  return OrderText(prefix, order,
                   {staff + ".isstrv", staff + ".isamats", staff + ".uzvards," + staff + ".vards",
                    "n_kadri.tab_nr", "n_kadri.per_kods"});
}

QString Selection::GetOrderByPosition(const QString& prefix) const {
  return OrderText(prefix, order, {"1", "2", "3, 4", "5", "6"});
}

QString Selection::GetStrBanka(const QString& prefix) const {
  return bank == Bank::One ? prefix + one_bank.name : QString();
}

QString Selection::GetStrDarbIsn(const QString& prefix) const {
  return employees.empty() ? QString() : prefix + TextsOf(employees, KeyText).join(", ");
}

QStringList Selection::getAprNosList() const { return TextsOf(calculations, &Item::name); }

QString Selection::Names(const QString& prefix, const Items& items) {
  return items.empty() ? QString() : prefix + TextsOf(items, &Item::name).join(", ");
}

}  // namespace meldrux
