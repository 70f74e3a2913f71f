#include "reports/revenue/territory_tax.h"

#include "core/months.h"
#include "platform/db/database.h"

namespace meldrux {
namespace {

QDate FirstMonthRead(const TerritoryTaxRequest& request) {
  return AddMonths(request.first_month, request.shifted ? -1 : 0);
}

}  // namespace

Rows ReadTerritoryTax(const TerritoryTaxRequest& request) {
  // Each part is limited in its own table set's terms, so a condition on the closed months'
  // records holds there and the open month's part reads the employees as they are now.
  const JoinedTables joined{.pay_lines = true};
  const QString sql = QString(R"(
      SELECT SUM(a_ppm.summa) AS ietur_nod, n_kadri.fin_kods AS ter_kods,
             COUNT(n_kadri.isn) AS skaits
      FROM a_ppm
      JOIN n_kadri ON n_kadri.isn = a_ppm.iskadri
      JOIN n_sifrs ON n_sifrs.isn = a_ppm.issifrs
      WHERE n_sifrs.sifrs = 'IN' AND a_ppm.datums >= :men_s_no AND a_ppm.datums <= :men_s_lidz
      %1
      GROUP BY n_kadri.fin_kods
      UNION ALL
      SELECT SUM(a_arcppm.summa), a_arc.fin_kods, COUNT(a_arc.isn)
      FROM a_arcprm
      JOIN a_arc ON a_arc.isarcprm = a_arcprm.isn
      JOIN a_arcppm ON a_arcppm.isarc = a_arc.isn
      JOIN n_sifrs ON n_sifrs.isn = a_arcppm.issifrs
      JOIN n_kadri ON n_kadri.isn = a_arc.iskadri
      WHERE n_sifrs.sifrs = 'IN' AND a_arcprm.men_s >= :men_s_no AND a_arcprm.men_s <= :men_s_lidz
      %2
      GROUP BY a_arc.fin_kods
      ORDER BY 2)")
                          .arg(request.selection.GetWhere("AND", TableSet::OpenMonth, joined),
                               request.selection.GetWhere("AND", TableSet::Archive, joined));
  return Db().Select(sql,
                     {{"men_s_no", FirstMonthRead(request)},
                      {"men_s_lidz", AddMonths(request.last_month, request.shifted ? -1 : 0)}});
}

Currency TerritoryTaxCurrency(const TerritoryTaxRequest& request) {
  return MonthCurrency(FirstMonthRead(request));
}

}  // namespace meldrux
