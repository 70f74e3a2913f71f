#include "payroll/closed_lines.h"

#include "core/months.h"
#include "platform/db/database.h"

namespace meldrux {
namespace {

TSumma LineOf(const PayCodeBook& codes, const Row& row) {
  return {.summa = row.Double("SUMMA"),
          .dd = row.Double("DD"),
          .st = row.Double("ST"),
          .men = row.Int("MEN"),
          .subcode = row.Int("SUBCODE"),
          .isstrv = row.Int("ISSTRV"),
          .code = codes.Find(row.Int("ISSIFRS"))};
}

}  // namespace

ClosedLines::ClosedLines(const PayCodeBook& codes, int iskadri, QDate first_month,
                         QDate last_month) {
  // The outer joins make the months lead, so that older years are not even looked at.
  const Rows rows =
      Db().Select(R"(
      SELECT m.MEN_S, l.ISSIFRS, l.MEN, l.SUBCODE, l.SUMMA, l.DD, l.ST,
             COALESCE(NULLIF(l.ISSTRV, 0), a.ISSTRV) AS ISSTRV
      FROM A_ARCPRM m
      LEFT JOIN A_ARC a ON a.ISKADRI = :iskadri AND a.ISARCPRM = m.ISN
      LEFT JOIN A_ARCPPM l ON l.ISARC = a.ISN
      WHERE m.MEN_S BETWEEN :first_month AND :last_month)",
                  {{"iskadri", iskadri}, {"first_month", first_month}, {"last_month", last_month}});
  for (const Row& row : rows) {
    const TSumma line = LineOf(codes, row);
    if (line.code) lines_.emplace_back(row.Date("MEN_S"), line);
  }
}

TSummList ClosedLines::Between(QDate first_month, QDate last_month) const {
  TSummList found;
  for (const auto& [month, line] : lines_) {
    if (first_month <= month && month <= last_month) found.Add(*line.code, line);
  }
  return found;
}

TSummList ClosedLines::BookedFor(QDate month, int months_back) const {
  TSummList found;
  for (auto [closed, line] : lines_) {
    if (line.men < 1 || line.men > months_back || AddMonths(closed, line.men) != month) continue;
    line.men = 0;
    found.Add(*line.code, line);
  }
  return found;
}

TSummList UnclosedLines(const PayCodeBook& codes, int iskadri, QDate month) {
  TSummList found;
  for (const Row& row :
       Db().Select("SELECT * FROM A_PPM WHERE ISKADRI = :iskadri AND DATUMS = :month_start",
                   {{"iskadri", iskadri}, {"month_start", month}})) {
    const TSumma line = LineOf(codes, row);
    if (line.code) found.Add(*line.code, line);
  }
  return found;
}

}  // namespace meldrux
