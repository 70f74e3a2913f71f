#include "events/quick_entry.h"

#include "core/data_module.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

// The event's conditions stand in the join: who has only other events counts as having none.
QString QuickEntrySql(const QuickEntryFilter& filter) {
  QString sql = R"(
      SELECT N_KADRI.UZVARDS, N_KADRI.VARDS, N_KADRI.ISN, e.KODS, e.SUMMA, e.KODS1, e.SUMMA1,
             e.DAT_S, e.DAT_B, e.ISN AS ISIZM, e.IZM_TEXT, e.DATUMS
      FROM N_KADRI
      LEFT JOIN A_IZM e ON e.ISKADRI = N_KADRI.ISN AND e.ISIM = :kind AND e.DATUMS = :men_s)";
  if (filter.pay_code) sql += " AND e.KODS = :pay_code";
  if (filter.piecework_item) sql += " AND e.KODS3 = :item";

  QStringList conditions;
  const EmployeeListFilter employees{.group = filter.group};
  if (filter.group != EmployeeGroup::All && !employees.HasRange()) {
    conditions << employees.Condition();
  }
  if (filter.unit) conditions << "N_KADRI.ISSTRV = :unit";
  if (!conditions.isEmpty()) sql += " WHERE " + conditions.join(" AND ");
  return sql + " ORDER BY N_KADRI.UZVARDS, N_KADRI.VARDS, N_KADRI.ISN, e.ISN";
}

}  // namespace

void BuildQuickEntryQuery(DataSet& rows, const QuickEntryFilter& filter, int employee) {
  if (!filter.kind) return rows.Close();
  rows.SetSql(QuickEntrySql(filter));
  for (const Param& value : Params{{"kind", filter.kind},
                                   {"men_s", OpenMonth()},
                                   {"pay_code", filter.pay_code},
                                   {"item", filter.piecework_item},
                                   {"unit", filter.unit}}) {
    rows.SetParam(value);
  }
  rows.Reopen(employee);
}

QString QuickEntryTotal(const DataSet& rows, const QString& field) {
  double total = 0;
  for (int i = 0; i < rows.Count(); ++i) total += rows.RowAt(i).Double(field);
  return FormatNumber(RoundTo(total, 2)) + " EUR";
}

Rows QuickEntryPayCodes(const QuickEntryFilter& filter) {
  if (!filter.HasPayCodes()) return {};
  return Db().Select(filter.kind == EventKind::Payment
                         ? "SELECT ISN, NOS FROM N_SIFRS WHERE PM = '+' ORDER BY NOS"
                         : "SELECT ISN, NOS FROM N_SIFRS WHERE PM IN ('-', '?') ORDER BY NOS");
}

Rows QuickEntryPieceworkItems(const QuickEntryFilter& filter) {
  if (filter.kind != EventKind::Payment) return {};
  return Db().Select(filter.pay_code
                         ? "SELECT ISN, NOS FROM N_GABDAR WHERE ISSIFRS = :pay_code ORDER BY NOS"
                         : "SELECT ISN, NOS FROM N_GABDAR ORDER BY NOS",
                     {{"pay_code", filter.pay_code}});
}

}  // namespace meldrux
