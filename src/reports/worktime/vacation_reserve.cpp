#include "reports/worktime/vacation_reserve.h"

#include "core/data_module.h"
#include "core/months.h"
#include "core/worktime/average_earnings.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

constexpr double kUsualDayHours = 8;

// The pensioner's rate is asked for before the disability rate.
double EmployerRate(const Row& row) {
  if (row.Flag("PENSIONARS")) return row.Double("P_SN_UZN");
  if (row.Flag("PENSIONARS_IZD")) return row.Double("PIZD_SN_UZN");
  if (row.Int("INVALIDS") > 0) return row.Double("I_SN_UZN");
  return row.Double("SN_UZN");
}

// The day's average that the calculation values the unused days at.
double ReserveAverage(WorkCalendar& calendar, int employee, QDate month) {
  EmployeeWorkTime work_time(calendar, employee);
  const double hours = work_time.Schedule().row.Double("AVG_ST");
  return RoundTo(
      CalcAverageEarnings(work_time,
                          {.month = month, .hours_per_day = hours == 0 ? kUsualDayHours : hours})
          .daily,
      2);
}

}  // namespace

std::vector<StoredVacationBalance> ReadStoredVacationBalances(QDate month,
                                                              const Selection& selection) {
  const bool open = month == OpenMonth();
  const QString sql =
      open ? QString(R"(
          SELECT n_kadri.isn, n_kadri.vards, n_kadri.uzvards, n_kadri.vac_days_start,
                 n_kadri.vac_amt_start, n_kadri.vac_tax_amt_start, n_kadri.vac_days_end
          FROM n_kadri CROSS JOIN n_prm %1
          ORDER BY n_kadri.uzvards, n_kadri.vards)")
                 .arg(selection.GetWhere("WHERE", TableSet::OpenMonth, {.parameters = true}))
           : QString(R"(
          SELECT n_kadri.isn, n_kadri.vards, n_kadri.uzvards, a_arc.vac_days_start,
                 a_arc.vac_amt_start, a_arc.vac_tax_amt_start, a_arc.vac_days_end
          FROM a_arc
          JOIN a_arcprm ON a_arcprm.isn = a_arc.isarcprm AND a_arcprm.men_s = :month
          JOIN n_kadri ON n_kadri.isn = a_arc.iskadri
          WHERE 1 = 1 %1
          ORDER BY n_kadri.uzvards, n_kadri.vards)")
                 .arg(selection.GetWhere("AND", TableSet::Archive));
  std::vector<StoredVacationBalance> balances;
  for (const Row& row : Db().Select(sql, open ? Params{} : Params{{"month", month}})) {
    balances.push_back({.name = row.Text("VARDS") + " " + row.Text("UZVARDS"),
                        .days_at_start = row.Double("VAC_DAYS_START"),
                        .reserve_at_start = row.Double("VAC_AMT_START"),
                        .contribution_at_start = row.Double("VAC_TAX_AMT_START"),
                        .days_at_end = row.Double("VAC_DAYS_END")});
  }
  return balances;
}

std::vector<VacationReserveRow> ReadVacationReserve(QDate month, const Selection& selection) {
  const bool open = month == OpenMonth();
  // The vacation days of the month are those of its vacation-pay lines.
  const QString sql =
      open ? QString(R"(
          SELECT n_kadri.isn, n_kadri.isstrv, n_strv.strv_nos, n_kadri.vards, n_kadri.uzvards,
                 n_kadri.vac_days_start, n_kadri.vac_days_end, n_kadri.pensionars,
                 n_kadri.pensionars_izd, n_kadri.invalids, r.sn_uzn, r.p_sn_uzn, r.pizd_sn_uzn,
                 r.i_sn_uzn, SUM(IIF(n_sifrs.sifrs = '04', a_ppm.dd, 0)) AS atv_dienas
          FROM n_kadri
          CROSS JOIN n_prm
          JOIN a_arcprm r ON r.men_s = n_prm.men_s AND r.men_b = n_prm.men_b
          JOIN n_strv ON n_strv.isn = n_kadri.isstrv
          JOIN a_ppm ON a_ppm.iskadri = n_kadri.isn AND a_ppm.datums = n_prm.men_s
          JOIN n_sifrs ON n_sifrs.isn = a_ppm.issifrs
          WHERE 1 = 1 %1
          GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14
          ORDER BY 2, 5, 4)")
                 .arg(selection.GetWhere("AND", TableSet::OpenMonth,
                                         {.pay_lines = true, .parameters = true}))
           : QString(R"(
          SELECT n_kadri.isn, a_arc.isstrv, n_strv.strv_nos, a_arc.vards, a_arc.uzvards,
                 a_arc.vac_days_start, a_arc.vac_days_end, a_arc.pensionars,
                 a_arc.pensionars_izd, a_arc.invalids, a_arcprm.sn_uzn, a_arcprm.p_sn_uzn,
                 a_arcprm.pizd_sn_uzn, a_arcprm.i_sn_uzn,
                 SUM(IIF(n_sifrs.sifrs = '04', a_arcppm.dd, 0)) AS atv_dienas
          FROM a_arc
          JOIN a_arcprm ON a_arcprm.isn = a_arc.isarcprm AND a_arcprm.men_s = :month
          JOIN n_kadri ON n_kadri.isn = a_arc.iskadri
          JOIN n_strv ON n_strv.isn = a_arc.isstrv
          JOIN a_arcppm ON a_arcppm.isarc = a_arc.isn
          JOIN n_sifrs ON n_sifrs.isn = a_arcppm.issifrs
          WHERE 1 = 1 %1
          GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14
          ORDER BY 2, 5, 4)")
                 .arg(selection.GetWhere("AND", TableSet::Archive, {.pay_lines = true}));
  WorkCalendar calendar;
  std::vector<VacationReserveRow> rows;
  for (const Row& row : Db().Select(sql, open ? Params{} : Params{{"month", month}})) {
    VacationReserveRow reserve{.unit = row.Int("ISSTRV"),
                               .unit_name = row.Text("STRV_NOS"),
                               .name = row.Text("VARDS") + " " + row.Text("UZVARDS"),
                               .days_at_start = row.Double("VAC_DAYS_START"),
                               .days_at_end = row.Double("VAC_DAYS_END"),
                               .days_taken = row.Double("ATV_DIENAS"),
                               .average = ReserveAverage(calendar, row.Int("ISN"), month)};
    reserve.reserve = RoundTo(reserve.days_at_end * reserve.average, 2);
    reserve.contribution = RoundTo(EmployerRate(row) * (reserve.reserve * 0.01), 2);
    reserve.total = reserve.reserve + reserve.contribution;
    rows.push_back(reserve);
  }
  return rows;
}

QString VacationReserveTitle(QDate month) {
  return QString("Neizmantotie atvaļinājumi (%1. g. %2)")
      .arg(month.year())
      .arg(MonthName(month.month()).toLower());
}

}  // namespace meldrux
