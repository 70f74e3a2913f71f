#include "reports/worktime/overtime.h"

#include "core/months.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

constexpr char kNotLeft[] = "(n_kadri.dat_lidz IS NULL OR n_kadri.dat_lidz >= :datums)";

QString PeriodTest(const QString& staff, OvertimeChoice choice) {
  if (choice == OvertimeChoice::All) {
    return QString(":datums BETWEEN %1.virsst_from AND %1.virsst_to").arg(staff);
  }
  return QString("%1.virsst_to BETWEEN :datums AND DATEADD(MONTH, 1, :datums) - 1").arg(staff);
}

// %1 the table of who he was in the month, %2 the sums.
constexpr char kColumns[] =
    "%1.vards, %1.uzvards, n_kadri.per_kods, %1.virsst_from, %1.virsst_to, n_kadri.dat_no, %2";
constexpr char kGrouping[] =
    " GROUP BY %1.vards, %1.uzvards, n_kadri.per_kods, %1.virsst_from, %1.virsst_to, "
    "n_kadri.dat_no";

// The register stands for the open month only; a closed month is read from its archive rows.
QString OpenPart(const QString& sums, const QString& lines, const QString& test) {
  return QString(
             "SELECT %1 FROM n_prm CROSS JOIN n_kadri %2 WHERE n_prm.men_s = :datums AND %3 "
             "AND %4")
      .arg(QString(kColumns).arg("n_kadri", sums), lines, kNotLeft, test);
}

QString ClosedPart(const QString& sums, const QString& lines, const QString& test) {
  return QString(R"(SELECT %1 FROM a_arcprm
      JOIN a_arc ON a_arc.isarcprm = a_arcprm.isn
      JOIN n_kadri ON n_kadri.isn = a_arc.iskadri %2
      WHERE a_arcprm.men_s = :datums AND %3 AND %4)")
      .arg(QString(kColumns).arg("a_arc", sums), lines, kNotLeft, test);
}

constexpr char kOpenLines[] = R"(
    JOIN a_ppm ON a_ppm.iskadri = n_kadri.isn AND a_ppm.datums = :datums
    JOIN n_sifrs ON n_sifrs.isn = a_ppm.issifrs)";
constexpr char kClosedLines[] = R"(
    JOIN a_arcppm ON a_arcppm.isarc = a_arc.isn
    JOIN n_sifrs ON n_sifrs.isn = a_arcppm.issifrs)";

std::vector<OvertimeRow> Read(const QString& sql, QDate month) {
  std::vector<OvertimeRow> rows;
  for (const Row& row : Db().Select(sql + " ORDER BY 2, 1, 4", {{"datums", MonthStart(month)}})) {
    rows.push_back({.first_name = row.Text("VARDS"),
                    .surname = row.Text("UZVARDS"),
                    .personal_code = row.Text("PER_KODS"),
                    .period_from = row.Date("VIRSST_FROM"),
                    .period_to = row.Date("VIRSST_TO"),
                    .hired = row.Date("DAT_NO"),
                    .hours = row.Double("ST"),
                    .amount = row.Double("SUMMA")});
  }
  return rows;
}

}  // namespace

QString OvertimePeriodText(const OvertimeRow& row) {
  if (!row.period_from.isValid() || !row.period_to.isValid()) return {};
  return FormatDate(row.period_from) + " - " + FormatDate(row.period_to);
}

std::vector<OvertimeRow> ReadOvertimeSummary(QDate month, OvertimeChoice choice) {
  const QString none = "0e0 AS st, 0e0 AS summa";
  if (choice == OvertimeChoice::Calculated) {
    const QString overtime = "n_sifrs.sifrs = 'VS'";
    return Read(OpenPart(none, kOpenLines, overtime) + " UNION ALL " +
                    ClosedPart(none, kClosedLines, overtime),
                month);
  }
  return Read(OpenPart(none, "", PeriodTest("n_kadri", choice)) + " UNION ALL " +
                  ClosedPart(none, "", PeriodTest("a_arc", choice)),
              month);
}

std::vector<OvertimeRow> ReadOvertimeExpanded(QDate month, OvertimeChoice choice) {
  const auto sums = [](const QString& lines) {
    return QString(
               "SUM(IIF(n_sifrs.sifrs = 'VS', %1.summa, 0)) AS summa, "
               "SUM(IIF(n_sifrs.sifrs = 'VS', %1.st, 0)) AS st")
        .arg(lines);
  };
  QString open_test = "n_sifrs.sifrs = 'VS'";
  QString closed_test = open_test;
  if (choice != OvertimeChoice::Calculated) {
    open_test = PeriodTest("n_kadri", choice);
    closed_test = PeriodTest("a_arc", choice);
  }
  return Read(OpenPart(sums("a_ppm"), kOpenLines, open_test) + QString(kGrouping).arg("n_kadri") +
                  " UNION ALL " + ClosedPart(sums("a_arcppm"), kClosedLines, closed_test) +
                  QString(kGrouping).arg("a_arc"),
              month);
}

}  // namespace meldrux
