#include "reports/worktime/rule_checker.h"

#include <list>

#include "core/worktime/employee_work_time.h"
#include "core/worktime/week_number.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

using Kind = WorkTimeWarning::Kind;

// Labour law allows 8 hours of overtime for every 7 days at work.
constexpr double kOvertimeHoursPerWeek = 8;
constexpr int kDaysInWeek = 7;

constexpr int kMinutesInDay = 24 * 60;

// Minutes from the midnight that begins the day. A time that ends before it starts runs into the
// next morning, so a night from 22:00 to 06:00 is 1320 to 1800.
struct Interval {
  int from = 0;
  int to = 0;

  static Interval Of(const DayWorkTime& time, int start_minutes, int end_minutes) {
    Interval interval{time.start_hour * 60 + start_minutes, time.end_hour * 60 + end_minutes};
    if (interval.to < interval.from) interval.to += kMinutesInDay;
    return interval;
  }
  // The whole hour it ends in, counted on from the day's midnight like `to`: 24 at midnight, 30 at
  // 06:00 of the next morning.
  int EndHour() const { return to / 60; }
};

// What is known of a unit's working day while its employees are checked.
struct UnitDay {
  std::list<Interval> uncovered;
  int early_mark = 0;  // The opening hour, or -1 once somebody started earlier.
  int late_mark = 0;   // The closing hour, or -1 once somebody ended later; past 24 overnight.

  bool HasWorkingTime() const { return !uncovered.empty() || early_mark != 0 || late_mark != 0; }

  // An interval that misses a piece leaves it as it is; one inside it splits it in two.
  void Cover(const Interval& worked) {
    for (auto piece = uncovered.begin(); piece != uncovered.end();) {
      if (worked.to <= piece->from || worked.from >= piece->to) {
        ++piece;
        continue;
      }
      if (worked.from > piece->from) uncovered.insert(piece, {piece->from, worked.from});
      if (worked.to < piece->to) {
        piece->from = worked.to;
        ++piece;
      } else {
        piece = uncovered.erase(piece);
      }
    }
  }
};

constexpr char kEmployeesSql[] = R"(
    SELECT n_kadri.isn, n_kadri.uzvards, n_kadri.vards, n_kadri.isstrv, n_kadri.dat_lidz,
           COALESCE(CAST(n_dgr.norm_st AS DOUBLE PRECISION), 0) AS norm_st,
           COALESCE(n_dgr.virsst_apr_veids, 0) AS virsst_apr_veids,
           COALESCE(n_dgr.not_darba_laika_veids, 0) AS not_darba_laika_veids,
           a_arc.tabele AS arc_tabele, a_arc.minutes AS arc_minutes,
           a_arc.darba_laiks_st_no AS arc_st_no, a_arc.darba_laiks_min_no AS arc_min_no,
           a_arc.darba_laiks_st_lidz AS arc_st_lidz, a_arc.darba_laiks_min_lidz AS arc_min_lidz,
           a_izm.txt1 AS tek_tabele, a_izm.minutes AS tek_minutes,
           a_izm.darba_laiks_st_no AS tek_st_no, a_izm.darba_laiks_min_no AS tek_min_no,
           a_izm.darba_laiks_st_lidz AS tek_st_lidz, a_izm.darba_laiks_min_lidz AS tek_min_lidz
    FROM n_kadri
    JOIN n_dgr ON n_dgr.isn = n_kadri.isdgr
    LEFT JOIN a_izm ON a_izm.iskadri = n_kadri.isn AND a_izm.isim = 23 AND a_izm.datums = :men_s
    LEFT JOIN a_arc ON a_arc.iskadri = n_kadri.isn
         AND a_arc.isarcprm = (SELECT FIRST 1 a_arcprm.isn FROM a_arcprm
                               WHERE a_arcprm.men_s = :men_s)
    WHERE n_kadri.dat_no <= :men_s AND (n_kadri.dat_lidz >= :men_s OR n_kadri.dat_lidz IS NULL)
    ORDER BY n_kadri.uzvards, n_kadri.isn)";

struct Employee {
  Row card;
  TimeSheet sheet;
  WorkTimeStrings times;
  // No sheet was kept for the month: his plan stands in, with its hours on the days he was away.
  bool planned = false;
  std::unique_ptr<EmployeeWorkTime> work_time;
};

WorkTimeStrings TimesOf(const Row& row, const QString& prefix) {
  return WorkTimeStrings::Of(Row::Of({{"DARBA_LAIKS_ST_NO", row.Text(prefix + "ST_NO")},
                                      {"DARBA_LAIKS_MIN_NO", row.Text(prefix + "MIN_NO")},
                                      {"DARBA_LAIKS_ST_LIDZ", row.Text(prefix + "ST_LIDZ")},
                                      {"DARBA_LAIKS_MIN_LIDZ", row.Text(prefix + "MIN_LIDZ")},
                                      {"ATPUTAS_LAIKS_ST", ""},
                                      {"ATPUTAS_LAIKS_MIN", ""}}));
}

class Checker {
 public:
  explicit Checker(QDate month) : month_(WholeMonth(month)) {
    std::map<int, Rows> events = EmployeeWorkTime::ReadAbsencesAndPostings(month_);
    for (const Row& row : Db().Select(kEmployeesSql, {{"men_s", month_.from}})) {
      Employee& employee = employees_.emplace_back();
      const int key = row.Int("ISN");
      employee.card = row;
      employee.work_time =
          std::make_unique<EmployeeWorkTime>(calendar_, key, std::move(events[key]));
      if (!row.Text("ARC_TABELE").isEmpty()) {
        employee.sheet = TimeSheet::Of(row, "ARC_TABELE", "ARC_MINUTES");
        employee.times = TimesOf(row, "ARC_");
      } else if (!row.Text("TEK_TABELE").isEmpty()) {
        employee.sheet = TimeSheet::Of(row, "TEK_TABELE", "TEK_MINUTES");
        employee.times = TimesOf(row, "TEK_");
      } else {
        employee.sheet = employee.work_time->GetKadriTabele(
            {.source = SheetSource::EmployedPlan, .month = month_.from});
        employee.times = employee.work_time->GetStrvWorkTimeStrings(month_.from);
        employee.planned = true;
      }
    }
    base_plan_ = {calendar_.GetDgrTabele(kReferenceSchedule, month_.from), {}};
  }

  void CheckUnit(const Row& unit, std::vector<WorkTimeWarning>& warnings) {
    unit_ = unit.Int("ISSTRV");
    unit_name_ = unit.Text("STRV_NOS").trimmed();
    StartUnitDays();
    for (Employee& employee : employees_) {
      const int own = employee.card.Int("ISSTRV");
      if (own != unit_ && employee.work_time->GetStrvAtDate(month_.from) != unit_) continue;
      CheckEmployee(employee, warnings);
    }
    for (int day = 1; day <= month_.Days(); ++day) {
      const UnitDay& state = days_[day];
      const QDate date = month_.from.addDays(day - 1);
      if (!state.uncovered.empty()) {
        Add(warnings, Kind::Understaffed, {},
            FormatDate(date) + " ir nostrādāts nepietiekams filiāles darba laiks" +
                OpeningTime(date));
      }
      if (state.early_mark == -1 || state.late_mark == -1) {
        Add(warnings, Kind::OutsideOpening, {},
            FormatDate(date) + " ir pārsniegts filiāles darba laiks" + OpeningTime(date));
      }
    }
  }

 private:
  void StartUnitDays() {
    const UnitWeek& week = calendar_.Unit(unit_);
    days_.assign(month_.Days() + 1, {});
    if (!week.in_use) return;
    for (int day = 1; day <= month_.Days(); ++day) {
      const UnitWeek::Day& weekday = week.DayOf(month_.from.addDays(day - 1));
      if (!weekday.working) continue;
      const DayWorkTime& time = weekday.time;
      UnitDay& state = days_[day];
      const Interval open = Interval::Of(time, time.start_minutes, time.end_minutes);
      if (open.to > open.from) state.uncovered.push_back(open);
      state.early_mark = time.start_hour;
      state.late_mark = open.EndHour();
    }
  }

  QString OpeningTime(QDate date) {
    const DayWorkTime time = calendar_.Unit(unit_).RoundedTimeOf(date);
    return QString(" (Pilns darba laiks: %1:%2-%3:%4)")
        .arg(time.start_hour)
        .arg(time.start_minutes, 2, 10, QChar(u'0'))
        .arg(time.end_hour)
        .arg(time.end_minutes, 2, 10, QChar(u'0'));
  }

  void Add(std::vector<WorkTimeWarning>& warnings, Kind kind, const QString& employee,
           const QString& text) {
    warnings.push_back({kind, unit_name_, employee, text});
  }

  void Cover(Employee& employee, int day) {
    UnitDay& state = days_[day];
    if (!employee.times.Has(day) || !state.HasWorkingTime()) return;
    const QDate date = month_.from.addDays(day - 1);
    const int posted = employee.work_time->GetStrvAtDate(date);
    if ((posted != 0 ? posted : employee.card.Int("ISSTRV")) != unit_) return;
    const DayWorkTime worked = employee.times.Day(day);
    if (worked.start_hour <= 0 && worked.end_hour <= 0) return;
    const Interval interval =
        Interval::Of(worked, std::max(worked.start_minutes, 0), std::max(worked.end_minutes, 0));
    state.Cover(interval);
    if (worked.start_hour > 0 && worked.start_hour < state.early_mark) state.early_mark = -1;
    if (state.late_mark > 0 && interval.EndHour() > state.late_mark) state.late_mark = -1;
  }

  void CheckEmployee(Employee& employee, std::vector<WorkTimeWarning>& warnings) {
    const Row& card = employee.card;
    const QString name = (card.Text("UZVARDS") + " " + card.Text("VARDS")).trimmed();
    const double norm = card.Double("NORM_ST");
    Period period = month_;
    if (card.Date("DAT_LIDZ").isValid()) period.to = std::min(period.to, card.Date("DAT_LIDZ"));
    const int last_day = period.to.day();
    const double base_hours = TabeleHoursInRange(base_plan_, 1, last_day);

    double week_hours = 0;
    int week_days = 0;
    double month_hours = 0;
    for (int day = 1; day <= last_day; ++day) {
      const QDate date = month_.from.addDays(day - 1);
      Cover(employee, day);
      if (date.dayOfWeek() == Qt::Monday) week_hours = week_days = 0;
      if (!employee.work_time->IsAbsentOnDate(date)) ++week_days;
      if (employee.sheet.days.Has(day) && static_cast<int>(employee.sheet.days.Code(day)) > 30) {
        const double hours = HoursOf(employee.sheet.days.Code(day)) +
                             RoundTo(employee.sheet.minutes.Number(day) / 60.0, 2);
        week_hours += hours;
        month_hours += hours;
      }
      const double expected = norm / kDaysInWeek * week_days;
      if ((date.dayOfWeek() == Qt::Sunday || day == last_day) && norm > 0 &&
          RoundTo(expected, 2) > RoundTo(week_hours, 2)) {
        Add(warnings, Kind::WeeklyShortfall, name,
            QString("Nedēļas Nr. %1 stundu skaits ir mazāks par %2 stundām nekā noteikts!")
                .arg(WeekNumber(date))
                .arg(FormatNumber(expected - week_hours, 2)));
      }
    }

    // The days away are credited with the hours they would have had, unless the plan, counted
    // above, already gave them those hours.
    const bool credited = !employee.planned;
    const bool by_weekly_hours =
        card.Int("VIRSST_APR_VEIDS") == 1 && card.Int("NOT_DARBA_LAIKA_VEIDS") == 1;
    int absent_days = 0;
    for (const Period& away : employee.work_time->PeriodsAway()) {
      const Period inside = away.Within(period);
      if (inside.IsEmpty()) continue;
      absent_days += inside.Days();
      if (credited && !by_weekly_hours) {
        month_hours += TabeleHoursInRange(base_plan_, inside.from.day(), inside.to.day());
      }
    }
    if (credited && by_weekly_hours) month_hours += norm / kDaysInWeek * absent_days;
    const double limit =
        (period.Days() - absent_days) / double(kDaysInWeek) * kOvertimeHoursPerWeek + base_hours;
    if (RoundTo(month_hours, 2) > RoundTo(limit, 2)) {
      Add(warnings, Kind::Overtime, name,
          QString("Pārsniegtas pieļaujamās virsstundas par %1 stundām!")
              .arg(FormatNumber(month_hours - limit, 2)));
    }
  }

  Period month_;
  WorkCalendar calendar_;
  std::vector<Employee> employees_;
  TimeSheet base_plan_;
  int unit_ = 0;
  QString unit_name_;
  std::vector<UnitDay> days_;
};

}  // namespace

std::vector<WorkTimeWarning> CheckWorkingTime(QDate month, const Selection& units) {
  Checker checker(MonthStart(month));
  std::vector<WorkTimeWarning> warnings;
  for (const Row& unit : Db().Select("SELECT n_strv.isn AS isstrv, n_strv.strv_nos FROM n_strv " +
                                     units.GetWhere("WHERE", TableSet::OpenMonth, {.units = true}) +
                                     " ORDER BY n_strv.strv_nos")) {
    checker.CheckUnit(unit, warnings);
  }
  return warnings;
}

QString WarningsTitle(QDate month) {
  const Period days = WholeMonth(month);
  return "Brīdinājumu kopsavilkums (" + FormatDate(days.from) + "-" + FormatDate(days.to) + ")";
}

}  // namespace meldrux
