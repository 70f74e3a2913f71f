#include "personnel/employee_list.h"

#include "core/data_module.h"
#include "platform/db/sql_text.h"
#include "platform/formats/latvian.h"
#include "platform/host/settings.h"

namespace meldrux {
namespace {

constexpr char kSection[] = "Klasif";
constexpr char kGroupSetting[] = "KadriAtlase";

constexpr char kUnitName[] = "N_STRV.STRV_NOS";

constexpr char kGrossPay[] = "IIF(S.PM = '+', P.SUMMA, 0)";
constexpr char kNetPay[] = "IIF(S.SIFRS IN ('IN', 'SN'), -P.SUMMA, IIF(S.PM = '+', P.SUMMA, 0))";

// The sum is rounded, or a pay that equals a bound could miss it by a binary fraction.
QString PayInRange(const char* line_amount) {
  return QString(R"(N_KADRI.APR_STATUS = 1 AND
      (SELECT ROUND(SUM(%1), 2)
       FROM A_PPM P JOIN N_SIFRS S ON S.ISN = P.ISSIFRS CROSS JOIN N_PRM M
       WHERE P.ISKADRI = N_KADRI.ISN AND P.MEN = 0 AND P.DATUMS >= M.MEN_S
         AND (P.DATUMS = M.MEN_S OR COALESCE(M.ONLY_CUR_CALC, 0) <> 1))
      BETWEEN :PAY_FROM AND :PAY_TO)")
      .arg(line_amount);
}

double Bound(const QString& text) {
  if (const auto number = ParseNumber(text)) return *number;
  throw Error(QString("\"%1\" nav skaitlis.").arg(text));
}

QString SortColumn(const QString& field) {
  static const QHash<QString, QString> kComputed = {{"VUDU3", "N_KADRI.VUDU"},
                                                    {"FULL_NAME", "N_KADRI.UZVARDS"},
                                                    {"STRVNOS", kUnitName},
                                                    {"DGRNOS", "N_DGR.DGR_NOS"},
                                                    {"AMATSNOS", "N_AMATS.AMATS_NOS"}};
  return kComputed.value(field, "N_KADRI." + CheckedName(field));
}

}  // namespace

QString EmployeeListFilter::Condition() const {
  switch (group) {
    case EmployeeGroup::Working:
      return "N_KADRI.APR_STATUS >= 0";
    case EmployeeGroup::Calculated:
      return "N_KADRI.APR_STATUS = 1";
    case EmployeeGroup::NotCalculated:
      return "N_KADRI.APR_STATUS = 0";
    case EmployeeGroup::Departed:
      return "N_KADRI.APR_STATUS = -1";
    case EmployeeGroup::GrossPayRange:
      return PayInRange(kGrossPay);
    case EmployeeGroup::NetPayRange:
      return PayInRange(kNetPay);
    default:
      return {};
  }
}

Params EmployeeListFilter::Values() const {
  if (!HasRange()) return {};
  return {{"PAY_FROM", Bound(lower)}, {"PAY_TO", Bound(upper)}};
}

QString EmployeeListFilter::Caption() const {
  static const QStringList kCaptions = {
      "Darbinieku saraksts - visi darbinieki",
      "Darbinieku saraksts - strādājošie",
      "Darbinieku saraksts - strādājošie, ir aprēķināts - visi",
      "Darbinieku saraksts - strādājošie, nav aprēķināts",
      "Darbinieku saraksts - aizgājušie",
      "Darbinieku saraksts - strādājošie, ir aprēķināts - Bruto alga no %1 līdz %2",
      "Darbinieku saraksts - strādājošie, ir aprēķināts - Neto alga no %1 līdz %2"};
  const QString& caption = kCaptions[static_cast<int>(group)];
  return HasRange() ? caption.arg(lower, upper) : caption;
}

std::optional<EmployeeGroup> StoredEmployeeGroup() {
  const auto group = static_cast<EmployeeGroup>(RegReadInt(kGroupSetting, kSection));
  if (group < EmployeeGroup::All || group > EmployeeGroup::NetPayRange) return std::nullopt;
  return EmployeeListFilter{.group = group}.HasRange() ? EmployeeGroup::Working : group;
}

void StoreEmployeeGroup(EmployeeGroup group) {
  RegWriteInt(static_cast<int>(group), kGroupSetting, kSection);
}

void EmployeeListOrder::SortBy(const QString& field) {
  const QString column = SortColumn(field);
  descending_ = column == column_ && !descending_;
  column_ = column;
}

QString EmployeeListOrder::Sql() const {
  const QString direction = descending_ ? " DESC" : "";
  QString order = column_ + direction;
  if (column_ == kUnitName) order += ", N_KADRI.UZVARDS" + direction;
  return order;
}

void ListEmployees(const EmployeeListFilter& filter, const EmployeeListOrder& order, int key) {
  DataSet& employees = DataUnitXE().KadriQuery;
  const Params values = filter.Values();
  employees.FinishEditing();

  const QString condition = filter.Condition();
  employees.SetSql(EmployeeQuerySql() + (condition.isEmpty() ? "" : " AND " + condition) +
                   " ORDER BY " + order.Sql());
  for (const Param& value : values) employees.SetParam(value);
  employees.Reopen(key);
}

Rows EmployeesWorkingIn(const Period& period, const Selection& selection) {
  const QString sql = R"(
      SELECT n_kadri.vards, n_kadri.uzvards, n_strv.strv_nos AS strv, n_amats.amats_nos AS amats,
             n_kadri.tl, n_kadri.tab_nr, n_kadri.vudu
      FROM n_kadri
      JOIN n_strv ON n_strv.isn = n_kadri.isstrv
      JOIN n_amats ON n_amats.isn = n_kadri.isamats
      WHERE n_kadri.dat_no <= :dtTo AND (n_kadri.dat_lidz >= :dtFrom OR n_kadri.dat_lidz IS NULL)
      %1
      ORDER BY 2, 1)";
  return Db().Select(sql.arg(selection.GetWhere("AND", TableSet::OpenMonth)),
                     {{"dtFrom", period.from}, {"dtTo", period.to}});
}

}  // namespace meldrux
