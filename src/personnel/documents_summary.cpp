#include "personnel/documents_summary.h"

#include "platform/db/database.h"

namespace meldrux {

Rows DocumentsSummary(const Period& period, const Selection& selection,
                      std::optional<int> employee) {
  QString sql = R"(
      SELECT D.DOK_NR, D.DOK_DAT, D.DOK_DAT_NO, D.DOK_DAT_LIDZ, D.DOK_NOS, D.DOK_PAR_NO,
             D.DOK_PAR_LIDZ, N_KADRI.VARDS, N_KADRI.UZVARDS, N_KADRI.PER_KODS
      FROM A_DOK D JOIN N_KADRI ON N_KADRI.ISN = D.ISKADRI
      WHERE D.DOK_DAT BETWEEN :DAT_NO AND :DAT_LIDZ )";
  if (employee) sql += "AND D.ISKADRI = :ISKADRI ";
  sql += selection.GetWhere("AND", TableSet::OpenMonth) +
         " ORDER BY N_KADRI.UZVARDS, N_KADRI.VARDS, D.DOK_DAT, D.DOK_NR";
  return Db().Select(sql,
                     {{"DAT_NO", period.from}, {"DAT_LIDZ", period.to}, {"ISKADRI", employee}});
}

}  // namespace meldrux
