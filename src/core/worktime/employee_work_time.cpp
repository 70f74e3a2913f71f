#include "core/worktime/employee_work_time.h"

#include "core/data_module.h"

namespace meldrux {
namespace {

bool Covers(const Row& event, QDate date) {
  return !event.IsNull("DAT_S") && Period{event.Date("DAT_S"), event.Date("DAT_B")}.Contains(date);
}

bool TakesAway(const Row& event) {
  const auto kind = event.As<EventKind>("ISIM");
  if (kind != EventKind::Vacation) {
    return kind == EventKind::SickLeave || kind == EventKind::BusinessTrip;
  }
  return !event.IsNull("KODS1") && event.As<VacationKind>("KODS1") != VacationKind::Compensation;
}

// The days after a period that it takes to meet a working day for each of its holidays, as far as
// the open month goes.
int ExtensionBySheet(const DayString& days, const Period& period) {
  int holidays = CountHolidaysInRange(days, period.from.day(), period.to.day()).holidays;
  if (period.to.addDays(holidays) > OpenMonthEnd()) {
    return Period{period.to.addDays(1), OpenMonthEnd()}.Days();
  }
  int day = period.to.day();
  while (holidays > 0 && days.Has(day + 1)) {
    const DayCode code = days.Code(++day);
    if (IsOrdinaryWorkCode(code) || code == DayCode::Vacation) --holidays;
  }
  return holidays > 0 ? 0 : day - period.to.day();
}

}  // namespace

int EmployersSickDays(QDate first_day) { return first_day < QDate(2009, 1, 1) ? 14 : 10; }

EmployeeWorkTime::EmployeeWorkTime(int employee)
    : own_calendar_(Seam<WorkCalendar>::Current() ? nullptr : std::make_unique<WorkCalendar>()),
      calendar_(own_calendar_ ? *own_calendar_ : *Seam<WorkCalendar>::Current()),
      employee_(employee) {}

EmployeeWorkTime::EmployeeWorkTime(WorkCalendar& calendar, int employee)
    : calendar_(calendar), employee_(employee) {}

EmployeeWorkTime::EmployeeWorkTime(WorkCalendar& calendar, int employee, Rows absences_and_postings)
    : calendar_(calendar), employee_(employee), events_(std::move(absences_and_postings)) {}

std::map<int, Rows> EmployeeWorkTime::ReadAbsencesAndPostings(const Period& period) {
  std::map<int, Rows> by_employee;
  for (Row& event : Db().Select(R"(
           SELECT ISKADRI, ISN, ISIM, KODS, KODS1, DAT_S, DAT_B, WEB_STATUS FROM A_IZM
           WHERE ISIM IN (:vacation, :sick, :trip, :justified, :posting)
             AND DAT_S <= :last_day AND DAT_B >= :first_day
           ORDER BY ISN)",
                                {{"first_day", period.from},
                                 {"last_day", period.to},
                                 {"vacation", EventKind::Vacation},
                                 {"sick", EventKind::SickLeave},
                                 {"trip", EventKind::BusinessTrip},
                                 {"justified", EventKind::JustifiedAbsence},
                                 {"posting", EventKind::Posting}})) {
    by_employee[event.Int("ISKADRI")].push_back(std::move(event));
  }
  return by_employee;
}

const Row& EmployeeWorkTime::Card() {
  if (!card_) {
    card_ = Db().SelectOne(R"(
        SELECT ISDGR, DGR_NED, ISSTRV, DAT_NO, DAT_LIDZ,
               TL, VUDU, ZIME3, NEW_VUDU, NEW_ZIME3, NEW_VUDU_DAT
        FROM N_KADRI WHERE ISN = :employee)",
                           {{"employee", employee_}});
  }
  return *card_;
}

const EmployeeWorkTime::Placement& EmployeeWorkTime::Placed() {
  if (!placed_) {
    const Row& card = Card();
    placed_ = {.cycle = {card.Int("ISDGR"), card.Int("DGR_NED")},
               .unit = card.Int("ISSTRV"),
               .hired = card.Date("DAT_NO"),
               .left = card.Date("DAT_LIDZ")};
  }
  return *placed_;
}

Period EmployeeWorkTime::EmployedWithin(const Period& period) {
  const Placement& placed = Placed();
  return period.Within({placed.hired, placed.left.isValid() ? placed.left : period.to});
}

// Of two sheets the older counts. "+ 0" keeps the server from walking all events in key order.
Row EmployeeWorkTime::SheetEvent(QDate month, EventKind kind) const {
  return Db().SelectOne(R"(
      SELECT ISN, TXT1, MINUTES, DARBA_LAIKS_ST_NO, DARBA_LAIKS_MIN_NO, DARBA_LAIKS_ST_LIDZ,
             DARBA_LAIKS_MIN_LIDZ, ATPUTAS_LAIKS_ST, ATPUTAS_LAIKS_MIN
      FROM A_IZM WHERE ISKADRI = :employee AND ISIM = :kind AND DATUMS = :men_s
      ORDER BY ISN + 0)",
                        {{"employee", employee_}, {"kind", kind}, {"men_s", MonthStart(month)}});
}

// Left to itself, the engine would go through the index of all employees' months for the range.
std::map<QDate, Row> EmployeeWorkTime::SheetEvents(const Period& months) const {
  std::map<QDate, Row> by_month;
  for (Row& event : Db().Select(R"(
           SELECT DATUMS, ISN, TXT1, MINUTES, DARBA_LAIKS_ST_NO, DARBA_LAIKS_MIN_NO,
                  DARBA_LAIKS_ST_LIDZ, DARBA_LAIKS_MIN_LIDZ, ATPUTAS_LAIKS_ST, ATPUTAS_LAIKS_MIN
           FROM A_IZM
           WHERE ISKADRI = :employee AND ISIM = :kind AND DATUMS BETWEEN :first_day AND :last_day
           PLAN SORT (A_IZM INDEX (A_IZM_EMPLOYEE_MONTH))
           ORDER BY DATUMS, ISN)",
                                {{"employee", employee_},
                                 {"kind", EventKind::TimeSheet},
                                 {"first_day", MonthStart(months.from)},
                                 {"last_day", months.to}})) {
    const QDate month = event.Date("DATUMS");
    if (month == MonthStart(month)) by_month.try_emplace(month, std::move(event));
  }
  return by_month;
}

std::map<QDate, Row> EmployeeWorkTime::ArchivedSheets(const Period& months) const {
  std::map<QDate, Row> by_month;
  for (Row& closed : Db().Select(R"(
           SELECT p.MEN_S, a.TABELE, a.MINUTES FROM A_ARCPRM p
           JOIN A_ARC a ON a.ISARCPRM = p.ISN AND a.ISKADRI = :employee
           WHERE p.MEN_S BETWEEN :first_day AND :last_day)",
                                 {{"employee", employee_},
                                  {"first_day", MonthStart(months.from)},
                                  {"last_day", months.to}})) {
    by_month.try_emplace(closed.Date("MEN_S"), std::move(closed));
  }
  return by_month;
}

Row EmployeeWorkTime::ArchivedSheet(QDate month) const {
  return Db().SelectOne(R"(
      SELECT TABELE, MINUTES FROM A_ARC
      WHERE ISKADRI = :employee AND ISARCPRM = (SELECT ISN FROM A_ARCPRM WHERE MEN_S = :men_s))",
                        {{"employee", employee_}, {"men_s", MonthStart(month)}});
}

TimeSheet EmployeeWorkTime::GetKadriTabele(const SheetRequest& request) {
  const Period month = WholeMonth(request.month.isValid() ? request.month : OpenMonth());
  if (request.source == SheetSource::Saved && request.schedule <= 0) {
    if (const Row event = SheetEvent(month.from)) return TimeSheet::Of(event);
    if (const Row closed = ArchivedSheet(month.from)) return TimeSheet::Of(closed, "TABELE");
  }
  return Plan(request, month);
}

TimeSheet EmployeeWorkTime::Plan(const SheetRequest& request, const Period& month) {
  ScheduleCycle cycle = Cycle();
  Period planned = month;
  if (request.schedule > 0) {
    cycle.schedule = request.schedule;
  } else if (request.source != SheetSource::WholeMonthPlan) {
    planned = EmployedWithin(month);
  }
  const WorkSchedule& schedule = calendar_.Schedule(cycle.schedule);
  if (schedule.key == 0 || planned.from > month.to) return {};
  if (request.end >= planned.from.addDays(-1)) planned.to = std::min(planned.to, request.end);

  const bool by_unit = HomeUnit().in_use;
  const UnitCycle unit{HomeUnit().key, schedule.works_holidays};
  if (by_unit && planned == month) return calendar_.GetStrvTabele(unit, month.from);
  // Many employees follow the same schedule: its month is worked out once for all of them.
  const DayString* scheduled = by_unit ? nullptr : &calendar_.GetDgrMonth(cycle, month.from);
  if (scheduled && planned == month) return {*scheduled};

  TimeSheet sheet;
  if (by_unit) sheet.minutes.PadNumbers(month.Days());
  for (int day = 1; day <= month.Days(); ++day) {
    const QDate date = month.from.addDays(day - 1);
    if (!planned.Contains(date)) {
      sheet.days.SetCode(day, DayCode::NotEmployed);
    } else if (by_unit) {
      sheet.SetDay(day, calendar_.GetStrvDayCode(unit, date));
    } else {
      sheet.days.SetCode(day, scheduled->Code(day));
    }
  }
  return sheet;
}

DayString EmployeeWorkTime::GetPlannedTimesheet(QDate month) const {
  return TimeSheet::Of(SheetEvent(month, EventKind::PlannedTimeSheet)).days;
}

WorkTimeStrings EmployeeWorkTime::GetStrvWorkTimeStrings(QDate month) {
  WorkTimeStrings times;
  times.Pad(month.daysInMonth());
  if (!HomeUnit().in_use) return times;
  for (const QDate date : EmployedWithin(WholeMonth(month)).Dates()) {
    times.SetDay(date.day(), HomeUnit().DayOf(date).time);
  }
  return times;
}

const Rows& EmployeeWorkTime::AbsencesAndPostings() {
  if (!events_) {
    events_ = Db().Select(R"(
        SELECT ISN, ISIM, KODS, KODS1, DAT_S, DAT_B, WEB_STATUS FROM A_IZM
        WHERE ISKADRI = :employee AND ISIM IN (:vacation, :sick, :trip, :justified, :posting)
        ORDER BY ISN + 0)",
                          {{"employee", employee_},
                           {"vacation", EventKind::Vacation},
                           {"sick", EventKind::SickLeave},
                           {"trip", EventKind::BusinessTrip},
                           {"justified", EventKind::JustifiedAbsence},
                           {"posting", EventKind::Posting}});
  }
  return *events_;
}

int EmployeeWorkTime::GetStrvAtDate(QDate date) {
  for (const Row& event : AbsencesAndPostings()) {
    if (event.As<EventKind>("ISIM") != EventKind::Posting || !Covers(event, date)) continue;
    if (const int unit = calendar_.Unit(event.Int("KODS")).key) return unit;
  }
  return 0;
}

bool EmployeeWorkTime::IsAbsentOnDate(QDate date) {
  return std::ranges::any_of(AbsencesAndPostings(), [date](const Row& event) {
    return TakesAway(event) && Covers(event, date);
  });
}

std::vector<Period> EmployeeWorkTime::PeriodsAway() {
  std::vector<Period> periods;
  for (const Row& event : AbsencesAndPostings()) {
    if (event.IsNull("DAT_S") || !TakesAway(event)) continue;
    periods.push_back({event.Date("DAT_S"), event.Date("DAT_B")});
  }
  return periods;
}

DayString EmployeeWorkTime::WithoutAbsences(DayString days, const Period& period) {
  const Period month = WholeMonth(period.from);
  for (const Period& away : PeriodsAway()) {
    for (const QDate date : away.Within(month).Dates()) {
      days.SetCode(date.day(), DayCode::OtherAbsence);
    }
  }
  return days;
}

int EmployeeWorkTime::CountWorkedDaysNotAbsent(const DayString& days, const Period& period) {
  return CountWorkedDaysInPeriod(WithoutAbsences(days, period), period);
}

double EmployeeWorkTime::TabeleHoursNotAbsent(const TimeSheet& sheet, const Period& period) {
  return TabeleHoursInPeriod({WithoutAbsences(sheet.days, period), sheet.minutes}, period);
}

PeriodDays EmployeeWorkTime::GetPeriodWorkDays(const Period& period, CountBy by) {
  if (by == CountBy::TimeSheet && MonthStart(period.from) == OpenMonth()) {
    if (const Row event = SheetEvent(OpenMonth())) {
      return {period.Days(), CountWorkedDaysInPeriod(TimeSheet::Of(event).days, period)};
    }
  }
  return calendar_.GetPeriodWorkDays(Cycle(), period);
}

int EmployeeWorkTime::CountHolidayExtension(const Period& period, CountBy by) {
  if (by == CountBy::Schedule) return calendar_.CountHolidayExtension(period);
  const Row event = SheetEvent(OpenMonth());
  return event ? ExtensionBySheet(TimeSheet::Of(event).days, period) : 0;
}

PeriodDays EmployeeWorkTime::CountSickLeaveDays(const Period& piece, int days_before) {
  const QDate month = MonthStart(piece.from);
  const bool is_closed = month < OpenMonth();
  if (month <= AddMonths(OpenMonth(), 1)) {
    if (const Row sheet = is_closed ? ArchivedSheet(month) : SheetEvent(month)) {
      const DayString days(sheet.Text(is_closed ? "TABELE" : "TXT1"));
      return {piece.Days(), CountWorkDayCodesInRange(days, piece, month)};
    }
  }
  const Period counted{piece.from,
                       piece.from.addDays(EmployersSickDays(piece.from) - days_before - 1)};
  return {piece.Days(), GetPeriodWorkDays(piece.Within(counted)).working};
}

}  // namespace meldrux
