#include "personnel/documents_summary.h"

#include <map>

#include "platform/db/database.h"

namespace meldrux {

Rows DocumentsSummary(const Period& period, const Selection& selection,
                      std::optional<int> employee) {
  QString sql = R"(
      SELECT D.DOK_NR, D.DOK_DAT, D.DOK_DAT_NO, D.DOK_DAT_LIDZ, D.DOK_NOS, D.DOK_PAR_NO,
             D.DOK_PAR_LIDZ, N_KADRI.VARDS, N_KADRI.UZVARDS, N_KADRI.PER_KODS,
             N_KADRI.ISN AS KADRI_ISN
      FROM A_DOK D JOIN N_KADRI ON N_KADRI.ISN = D.ISKADRI
      WHERE D.DOK_DAT BETWEEN :DAT_NO AND :DAT_LIDZ )";
  if (employee) sql += "AND D.ISKADRI = :ISKADRI ";
  sql += selection.GetWhere("AND", TableSet::OpenMonth) +
         " ORDER BY N_KADRI.UZVARDS, N_KADRI.VARDS, D.DOK_DAT, D.DOK_NR";
  const Rows rows =
      Db().Select(sql, {{"DAT_NO", period.from}, {"DAT_LIDZ", period.to}, {"ISKADRI", employee}});

  // Each person's documents where his first one stands.
  QStringList owners;
  std::map<QString, Rows> by_owner;
  for (const Row& row : rows) {
    const QString owner = DocumentOwner(row);
    if (!by_owner.contains(owner)) owners << owner;
    by_owner[owner].push_back(row);
  }
  Rows grouped;
  grouped.reserve(rows.size());
  for (const QString& owner : owners) {
    std::ranges::copy(by_owner[owner], std::back_inserter(grouped));
  }
  return grouped;
}

QString DocumentOwner(const Row& document) {
  const QString code = document.Text("PER_KODS").trimmed();
  return code.isEmpty() ? "#" + document.Text("KADRI_ISN") : code;
}

}  // namespace meldrux
