#include "reports/worktime/work_time_table.h"

#include "core/data_module.h"
#include "core/worktime/employee_work_time.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

constexpr char kMonthlyCells[] =
    "COALESCE(CAST(%1.%2 AS DOUBLE PRECISION), 0) AS %3, COALESCE(CAST(%1.%4 AS DOUBLE "
    "PRECISION), 0) AS %5, COALESCE(CAST(%1.%6 AS DOUBLE PRECISION), 0) AS %7";

QString SheetTotals(const QString& table, bool archived) {
  if (archived) {
    return QString(kMonthlyCells)
        .arg(table, "nakts_st", "nakts_st", "sv_st", "sv_st", "virs_st", "virs_st");
  }
  return QString(kMonthlyCells)
      .arg(table, "summa2", "nakts_st", "summa3", "sv_st", "summa4", "virs_st");
}

// Piecework that counts as hours: the month's payment events of that kind.
constexpr char kOpenExtraHours[] = R"(
    (SELECT SUM(COALESCE(e.summa1, 0)) FROM a_izm e
     WHERE e.iskadri = n_kadri.isn AND e.isim = 1 AND e.datums = n_prm.men_s
       AND e.kods2 = 3 AND e.yesno = 'T'))";

QString OpenMonthSql(const Selection& selection) {
  const QString where = selection.GetWhere("AND", TableSet::OpenMonth, {.parameters = true});
  const auto half = [&](const QString& sheet, const QString& totals, const QString& join,
                        const QString& condition) {
    return QString(R"(
        SELECT n_strv.strv_nos, n_kadri.isstrv, n_amats.amats_nos, n_kadri.uzvards,
               n_kadri.vards, n_kadri.isn, %1, n_kadri.isdgr, n_kadri.vudu, n_kadri.zime3,
               n_kadri.tl, n_kadri.dat_no, n_kadri.dat_lidz, n_kadri.agreement_type, %2,
               %3 AS papild_st
        FROM n_kadri CROSS JOIN n_prm %4
        LEFT JOIN n_strv ON n_strv.isn = n_kadri.isstrv
        LEFT JOIN n_amats ON n_amats.isn = n_kadri.isamats
        WHERE %5 %6)")
        .arg(sheet, totals, kOpenExtraHours, join, condition, where);
  };
  const QString sheet_of_month = "a_izm.isim = 23 AND a_izm.dat_s = n_prm.men_s";
  return half("a_izm.txt1, a_izm.minutes", SheetTotals("a_izm", false),
              "JOIN a_izm ON a_izm.iskadri = n_kadri.isn AND " + sheet_of_month, "TRUE") +
         " UNION ALL " +
         half("CAST(NULL AS VARCHAR(50)), CAST(NULL AS VARCHAR(50))", "0e0, 0e0, 0e0", "",
              "n_kadri.apr_status >= 0 AND NOT EXISTS (SELECT 1 FROM a_izm WHERE a_izm.iskadri "
              "= n_kadri.isn AND " +
                  sheet_of_month + ")") +
         " ORDER BY 1, 4, 5";
}

QString ClosedMonthSql(const WorkTimeTableRequest& request) {
  const QString names = request.names_of_today ? "n_kadri" : "a_arc";
  return QString(R"(
      SELECT n_strv.strv_nos, a_arc.isstrv, n_amats.amats_nos, %1.uzvards, %1.vards,
             n_kadri.isn, a_arc.tabele AS txt1, a_arc.minutes, a_arc.isdgr, a_arc.vudu,
             a_arc.zime3, a_arc.tl, n_kadri.dat_no, n_kadri.dat_lidz, a_arc.agreement_type, %2,
             a_arc.papild_st
      FROM a_arcprm
      JOIN a_arc ON a_arc.isarcprm = a_arcprm.isn
      JOIN n_kadri ON n_kadri.isn = a_arc.iskadri
      LEFT JOIN n_strv ON n_strv.isn = a_arc.isstrv
      LEFT JOIN n_amats ON n_amats.isn = a_arc.isamats
      WHERE a_arcprm.men_s = :men_s %3
      ORDER BY 1, 4, 5)")
      .arg(names, SheetTotals("a_arc", true), request.selection.GetWhere("AND", TableSet::Archive));
}

bool Employed(const WorkTimeRow& row, QDate date) {
  return !(row.hired.isValid() && date < row.hired) && !(row.left.isValid() && date > row.left);
}

}  // namespace

std::vector<WorkTimeRow> ReadWorkTimeTable(const WorkTimeTableRequest& request) {
  const QDate month = MonthStart(request.month);
  const bool open = month == OpenMonth();
  const Rows rows = open ? Db().Select(OpenMonthSql(request.selection))
                         : Db().Select(ClosedMonthSql(request), {{"men_s", month}});
  WorkCalendar calendar;
  std::vector<WorkTimeRow> table;
  table.reserve(rows.size());
  for (const Row& row : rows) {
    WorkTimeRow& line = table.emplace_back(WorkTimeRow{
        .employee = row.Int("ISN"),
        .unit = row.Int("ISSTRV"),
        .unit_name = row.Text("STRV_NOS"),
        .position = row.Text("AMATS_NOS"),
        .surname = row.Text("UZVARDS"),
        .first_name = row.Text("VARDS"),
        .sheet = TimeSheet::Of(row),
        .hired = row.Date("DAT_NO"),
        .left = row.Date("DAT_LIDZ"),
        .rate = row.Double("VUDU") + row.Int("ZIME3") / 1000.0,
        .hourly = row.Text("TL") == "T",
        .services = row.Int("AGREEMENT_TYPE") == 1,
        .night_hours = row.Double("NAKTS_ST"),
        .holiday_hours = row.Double("SV_ST"),
        .overtime_hours = row.Double("VIRS_ST"),
        .extra_hours = row.Double("PAPILD_ST"),
    });
    // Each by his own schedule, with his own week shift, or by his own unit's working hours.
    if (line.sheet.IsEmpty() && row.Int("ISDGR") > 0) {
      line.sheet = EmployeeWorkTime(calendar, line.employee)
                       .GetKadriTabele({.source = SheetSource::WholeMonthPlan,
                                        .month = month,
                                        .schedule = row.Int("ISDGR")});
    }
  }
  return table;
}

QString BuildDays(const WorkTimeRow& row, QDate month, int day) {
  const QDate date = month.addDays(day - 1);
  if (day < 1 || date > MonthEnd(month) || !Employed(row, date)) return {};
  const SheetDay shown = row.sheet.Day(day);
  if (IsWorkedDayCode(shown.code)) return DayText(shown);
  switch (shown.code) {
    case DayCode::NotEmployed:
      return {};
    case DayCode::None:
    case DayCode::AdditionalVacation:
      return "-";
    default: {
      const QString letters = DayCodeLetters(shown.code);
      return letters.isEmpty() ? "-" : letters;
    }
  }
}

DayCounts& DayCounts::operator+=(const DayCounts& other) {
  worked_days += other.worked_days;
  hours += other.hours;
  unjustified += other.unjustified;
  sick += other.sick;
  away += other.away;
  this->other += other.other;
  return *this;
}

DayCounts CountDays(const WorkTimeRow& row, QDate month) {
  DayCounts counts;
  if (row.services) return counts;
  for (int day = 1; day <= month.daysInMonth(); ++day) {
    if (!Employed(row, month.addDays(day - 1))) continue;
    const SheetDay shown = row.sheet.Day(day);
    if (IsWorkedDayCode(shown.code)) {
      ++counts.worked_days;
      counts.hours += HoursOf(shown.code) + RoundTo(shown.minutes / 60.0, 2);
      continue;
    }
    switch (shown.code) {
      case DayCode::SickA:
      case DayCode::SickB:
        ++counts.sick;
        break;
      case DayCode::Vacation:
      case DayCode::ChildCare:
      case DayCode::Pregnancy:
      case DayCode::UnpaidLeave:
      case DayCode::BusinessTrip:
      case DayCode::StudyLeave:
        ++counts.away;
        break;
      case DayCode::Unjustified:
        ++counts.unjustified;
        break;
      case DayCode::Training:
      case DayCode::OtherAbsence:
        ++counts.other;
        break;
      default:  // Days off, holidays, paternity leave and the newer codes count nowhere.
        break;
    }
  }
  return counts;
}

}  // namespace meldrux
