#include "reports/worktime/sick_leave_list.h"

#include <map>

#include "core/event_kind.h"
#include "core/worktime/employee_work_time.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"
#include "platform/formats/windows1257.h"

namespace meldrux {
namespace {

// Sheets A (KODS 0) and B (KODS 1) of the month; an accident (KODS 2) is not listed.
constexpr char kSheetsSql[] = R"(
    SELECT n_kadri.isn, n_kadri.vards, n_kadri.uzvards, n_kadri.tab_nr,
           izm_1.dat_s AS a_lapa_no, izm_1.dat_b AS a_lapa_lidz,
           izm_2.dat_s AS b_lapa_no, izm_2.dat_b AS b_lapa_lidz,
           izm_2.txt1 AS b_lapa_tabele, izm_2.txt1_men2 AS b_lapa_tabele2
    FROM n_kadri
    LEFT JOIN a_izm izm_1 ON izm_1.iskadri = n_kadri.isn AND izm_1.isim = :sick AND izm_1.kods = 0
         AND izm_1.dat_s < DATEADD(MONTH, 1, :datums) AND izm_1.dat_b >= :datums
    LEFT JOIN a_izm izm_2 ON izm_2.iskadri = n_kadri.isn AND izm_2.isim = :sick AND izm_2.kods = 1
         AND izm_2.dat_s < DATEADD(MONTH, 1, :datums) AND izm_2.dat_b >= :datums
    WHERE izm_1.isn IS NOT NULL OR izm_2.isn IS NOT NULL
    GROUP BY n_kadri.isn, n_kadri.vards, n_kadri.uzvards, n_kadri.tab_nr, izm_1.dat_s,
             izm_1.dat_b, izm_2.dat_s, izm_2.dat_b, izm_2.txt1, izm_2.txt1_men2
    ORDER BY n_kadri.isn, izm_1.dat_s, izm_1.dat_b, izm_2.dat_s, izm_2.dat_b)";

// The sick pay that belongs to the month, whichever month it was calculated in.
constexpr char kSickPaySql[] = R"(
    SELECT iskadri, SUM(summa) AS summa, SUM(dd) AS dd FROM (
      SELECT a_ppm.iskadri, a_ppm.summa, a_ppm.dd FROM a_ppm
      JOIN n_sifrs ON n_sifrs.isn = a_ppm.issifrs
      WHERE n_sifrs.sifrs = '02' AND DATEADD(MONTH, a_ppm.men, a_ppm.datums) = :datums
      UNION ALL
      SELECT a_arc.iskadri, a_arcppm.summa, a_arcppm.dd FROM a_arcppm
      JOIN n_sifrs ON n_sifrs.isn = a_arcppm.issifrs
      JOIN a_arc ON a_arc.isn = a_arcppm.isarc
      JOIN a_arcprm ON a_arcprm.isn = a_arc.isarcprm
      WHERE n_sifrs.sifrs = '02' AND DATEADD(MONTH, a_arcppm.men, a_arcprm.men_s) = :datums)
    GROUP BY iskadri)";

// The event keeps the days of its first month and of the next; later months are planned.
int SheetBWorkingDays(const Row& row, const Period& month) {
  const Period sheet{row.Date("B_LAPA_NO"), row.Date("B_LAPA_LIDZ")};
  const Period inside = sheet.Within(month);
  if (inside.IsEmpty()) return 0;
  const int months_on = MonthsBetween({MonthStart(sheet.from), month.from});
  DayString days;
  if (months_on == 0) {
    days = DayString(row.Text("B_LAPA_TABELE"));
  } else if (months_on == 1) {
    days = DayString(row.Text("B_LAPA_TABELE2"));
  } else {
    days = EmployeeWorkTime(row.Int("ISN"))
               .GetKadriTabele({.source = SheetSource::EmployedPlan, .month = month.from})
               .days;
  }
  return CountWorkedDaysInPeriod(days, inside);
}

// A field that holds the separator or a line break is quoted, its quotes doubled.
QString Field(const QString& text) {
  if (!text.contains(u';') && !text.contains(u'\n') && !text.contains(u'\r')) return text;
  return '"' + QString(text).replace(u'"', QString("\"\"")) + '"';
}

}  // namespace

std::vector<SickLeaveLine> ReadSickLeaveLines(QDate month) {
  const Period days = WholeMonth(month);
  const Params params = {{"datums", days.from}, {"sick", EventKind::SickLeave}};
  std::map<int, Row> pay;
  for (const Row& row : Db().Select(kSickPaySql, params)) pay[row.Int("ISKADRI")] = row;

  std::vector<SickLeaveLine> lines;
  for (const Row& row : Db().Select(kSheetsSql, params)) {
    const int employee = row.Int("ISN");
    const SickLeaveLine* before = lines.empty() ? nullptr : &lines.back();
    const bool continues = before && before->employee == employee;
    const Row& sums = pay[employee];
    SickLeaveLine& line = lines.emplace_back(SickLeaveLine{
        .number = static_cast<int>(lines.size()) + 1,
        .employee = employee,
        .name = (row.Text("VARDS") + " " + row.Text("UZVARDS")).trimmed(),
        .tab_nr = row.Text("TAB_NR"),
        .a_from = row.Date("A_LAPA_NO"),
        .a_to = row.Date("A_LAPA_LIDZ"),
        .b_from = row.Date("B_LAPA_NO"),
        .b_to = row.Date("B_LAPA_LIDZ"),
        .all_days = sums.Double("DD"),
        .all_amount = sums.Double("SUMMA"),
    });
    before = continues ? &lines[lines.size() - 2] : nullptr;
    if (!before) {
      line.days = line.all_days;
      line.amount = line.all_amount;
    }
    line.b_repeated = before && before->b_from == line.b_from && before->b_to == line.b_to;
    if (line.b_from.isValid() && line.b_to.isValid()) {
      line.b_days = SheetBWorkingDays(row, days);
    }
  }
  return lines;
}

QByteArray SickLeaveFile(const std::vector<SickLeaveLine>& lines) {
  QString text;
  const auto number = [](std::optional<double> value) {
    return value ? FormatNumber(*value) : QString();
  };
  for (const SickLeaveLine& line : lines) {
    const bool show_b = !line.b_repeated;
    const QStringList fields = {
        QString::number(line.number),
        line.name,
        line.tab_nr,
        FormatDate(line.a_from),
        FormatDate(line.a_to),
        number(line.days),
        number(line.amount),
        show_b ? FormatDate(line.b_from) : QString(),
        show_b ? FormatDate(line.b_to) : QString(),
        show_b && line.b_days.value_or(0) > 0 ? QString::number(*line.b_days) : QString(),
    };
    for (const QString& field : fields) text += Field(field) + ';';
    text += "\r\n";
  }
  return ToWindows1257(text);
}

}  // namespace meldrux
