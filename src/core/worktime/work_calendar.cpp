#include "core/worktime/work_calendar.h"

#include "platform/db/database.h"

namespace meldrux {
namespace {

template <class Map, class Make>
const typename Map::mapped_type& Remembered(Map& known, const typename Map::key_type& key,
                                            Make make) {
  const auto found = known.find(key);
  return (found != known.end() ? found : known.emplace(key, make()).first)->second;
}

}  // namespace

const Row* WorkCalendar::Notes::Find(CalendarDayKind kind) const {
  const auto found = std::ranges::find(
      rows, kind, [](const Row& row) { return row.As<CalendarDayKind>("VEIDS"); });
  return found == rows.end() ? nullptr : &*found;
}

CalendarDayKind WorkCalendar::Notes::FirstKind() const {
  return rows.empty() ? CalendarDayKind{} : rows.front().As<CalendarDayKind>("VEIDS");
}

QDate WorkCalendar::Notes::MovedFrom() const {
  const Row& move = *Find(CalendarDayKind::MovedWorkDay);
  return move.Date(move.IsNull("PARN_DAT") ? "DATUMS" : "PARN_DAT");
}

const WorkSchedule& WorkCalendar::Schedule(int key) {
  return Remembered(schedules_, key, [key] {
    return WorkSchedule(Db().SelectOne("SELECT * FROM N_DGR WHERE ISN = :ISN", {{"ISN", key}}));
  });
}

const UnitWeek& WorkCalendar::Unit(int key) {
  return Remembered(units_, key, [key] {
    return UnitWeek(Db().SelectOne("SELECT * FROM N_STRV WHERE ISN = :ISN", {{"ISN", key}}));
  });
}

const WorkCalendar::Notes& WorkCalendar::NotesOf(QDate date) {
  static const Notes kOrdinaryDay;
  if (!years_read_.contains(date.year())) ReadYear(date.year());
  const auto found = notes_.find(date);
  return found == notes_.end() ? kOrdinaryDay : found->second;
}

void WorkCalendar::ReadYear(int year) {
  const Period whole{QDate(year, 1, 1), QDate(year, 12, 31)};
  const Rows rows = Db().Select(R"(
      SELECT DATUMS, VEIDS, PARN_DAT, DD_STUNDAS FROM N_SVETKI
      WHERE DATUMS BETWEEN :first_day AND :last_day OR PARN_DAT BETWEEN :first_day AND :last_day
      ORDER BY DATUMS, ISN)",
                                {{"first_day", whole.from}, {"last_day", whole.to}});
  for (const Row& row : rows) {
    if (whole.Contains(row.Date("DATUMS"))) notes_[row.Date("DATUMS")].rows.push_back(row);
    if (row.As<CalendarDayKind>("VEIDS") == CalendarDayKind::MovedWorkDay &&
        whole.Contains(row.Date("PARN_DAT"))) {
      notes_[row.Date("PARN_DAT")].freed = true;
    }
  }
  years_read_.insert(year);
}

// The day before a public holiday is an hour shorter, also when its work is done on another day.
DayCode WorkCalendar::ScheduledWork(const WorkSchedule& schedule, int hours, QDate date) {
  const bool shortened =
      !schedule.part_time && NotesOf(date.addDays(1)).FirstKind() == CalendarDayKind::Holiday;
  return WorkCode(shortened ? hours - 1 : hours);
}

DayCode WorkCalendar::GetDgrDayCode(ScheduleCycle cycle, QDate date) {
  const WorkSchedule& schedule = Schedule(cycle.schedule);
  const WorkSchedule::Day day = schedule.DayOf(date, cycle.offset);
  const Notes& notes = NotesOf(date);
  if (notes.freed) return DayCode::DayOff;
  switch (notes.FirstKind()) {
    case CalendarDayKind::Holiday:
      return schedule.works_holidays && day.hours > 0 ? HolidayWorkCode(day.hours)
                                                      : DayCode::Holiday;
    case CalendarDayKind::MovedWorkDay: {
      if (schedule.kind == ScheduleKind::Rolling && schedule.CycleLength() == 0) {
        return DayCode::DayOff;
      }
      const QDate origin = notes.MovedFrom();
      return ScheduledWork(schedule, schedule.DayOf(origin, cycle.offset, date).hours, origin);
    }
    case CalendarDayKind::ExtraDayOff:
      return DayCode::DayOff;
    case CalendarDayKind::ExtraWorkDay:
      return WorkCode(notes.rows.front().Int("DD_STUNDAS"));
    default:
      return day.working ? ScheduledWork(schedule, day.hours, date) : DayCode::DayOff;
  }
}

const DayString& WorkCalendar::GetDgrMonth(ScheduleCycle cycle, QDate month) {
  month = MonthStart(month);
  return Remembered(cycle_months_, {cycle.schedule, cycle.offset, month}, [&] {
    DayString days;
    for (int day = 1; day <= month.daysInMonth(); ++day) {
      days.SetCode(day, GetDgrDayCode(cycle, month.addDays(day - 1)));
    }
    return days;
  });
}

SheetDay WorkCalendar::UnitWork(const UnitWeek& unit, QDate date) {
  if (!unit.DayOf(date).working) return {DayCode::DayOff};
  const bool shortened = NotesOf(date.addDays(1)).Has(CalendarDayKind::Holiday);
  const int minutes = std::max(unit.DayOf(date).minutes - (shortened ? 60 : 0), 0);
  return {WorkCode(minutes / 60), minutes % 60};
}

SheetDay WorkCalendar::GetStrvDayCode(UnitCycle cycle, QDate date) {
  const UnitWeek& unit = Unit(cycle.unit);
  const Notes& notes = NotesOf(date);
  if (notes.freed) return {DayCode::Holiday};
  switch (notes.FirstKind()) {
    case CalendarDayKind::Holiday: {
      const UnitWeek::Day& day = unit.DayOf(date);
      if (!cycle.works_holidays || !day.working) return {DayCode::Holiday};
      return {HolidayWorkCode(day.minutes / 60), day.minutes % 60};
    }
    case CalendarDayKind::MovedWorkDay:
      return UnitWork(unit, notes.MovedFrom());
    case CalendarDayKind::ExtraDayOff:
      return {DayCode::DayOff};
    case CalendarDayKind::ExtraWorkDay:
      return {WorkCode(notes.rows.front().Int("DD_STUNDAS"))};
    default:
      return UnitWork(unit, date);
  }
}

const DayString& WorkCalendar::GetDgrTabele(int schedule, QDate month) {
  month = MonthStart(month);
  return Remembered(schedule_months_, {schedule, month}, [&] {
    Params row = {{"ISDGR", schedule}, {"MEN_S", month}};
    if (const Row kept = Db().SelectOne(
            "SELECT TABELE FROM N_DGR_TABELE WHERE ISDGR = :ISDGR AND MEN_S = :MEN_S", row)) {
      return DayString(kept.Text("TABELE"));
    }
    DayString days;
    if (Schedule(schedule).key == 0 || !month.isValid()) return days;
    for (const QDate date : WholeMonth(month).Dates()) {
      days.SetCode(date.day(), GetDgrDayCode({.schedule = schedule}, date));
    }
    row.insert(row.end(), {{"TABELE", days}, {"MINUTES", ""}});
    Db().Insert("N_DGR_TABELE", row);
    return days;
  });
}

const TimeSheet& WorkCalendar::GetStrvTabele(UnitCycle cycle, QDate month) {
  month = MonthStart(month);
  return Remembered(unit_months_, {cycle.unit, cycle.works_holidays, month}, [&] {
    Params row = {{"ISSTRV", cycle.unit}, {"MEN_S", month}, {"STR_SV_D", cycle.works_holidays}};
    if (const Row kept = Db().SelectOne(R"(
            SELECT TABELE, MINUTES FROM N_STRV_TABELE
            WHERE ISSTRV = :ISSTRV AND MEN_S = :MEN_S AND STR_SV_D = :STR_SV_D)",
                                        row)) {
      return TimeSheet::Of(kept, "TABELE");
    }
    TimeSheet sheet;
    for (const QDate date : WholeMonth(month).Dates()) {
      sheet.SetDay(date.day(), GetStrvDayCode(cycle, date));
    }
    row.insert(row.end(), {{"TABELE", sheet.days}, {"MINUTES", sheet.minutes}});
    Db().Insert("N_STRV_TABELE", row);
    return sheet;
  });
}

bool WorkCalendar::IsHoliday(QDate date) {
  const Notes& notes = NotesOf(date);
  return notes.freed || notes.Has(CalendarDayKind::Holiday);
}

bool WorkCalendar::IsWorkingDay(ScheduleCycle cycle, QDate date, WorkDayTest test) {
  return IsWorkingDay(Schedule(cycle.schedule), cycle.offset, date, test);
}

bool WorkCalendar::IsWorkingDay(const WorkSchedule& schedule, int offset, QDate date,
                                WorkDayTest test) {
  if (test == WorkDayTest::EveryDay) return true;
  if (test == WorkDayTest::Ordinary && IsHoliday(date)) return false;
  const Notes& notes = NotesOf(date);
  if (notes.Has(CalendarDayKind::MovedWorkDay)) {
    date = notes.MovedFrom();
  } else if (notes.Has(CalendarDayKind::ExtraDayOff)) {
    return false;
  } else if (notes.Has(CalendarDayKind::ExtraWorkDay)) {
    return true;
  }
  return schedule.DayOf(date, offset).working;
}

PeriodDays WorkCalendar::GetPeriodWorkDays(ScheduleCycle cycle, const Period& period,
                                           WorkDayTest test) {
  PeriodDays days;
  for (const QDate date : period.Dates()) {
    ++days.calendar;
    if (IsWorkingDay(cycle, date, test)) ++days.working;
  }
  return days;
}

int WorkCalendar::CountHolidayExtension(const Period& period) {
  int added = 0;
  for (QDate date = period.from; date.isValid() && date <= period.to.addDays(added);
       date = date.addDays(1)) {
    if (IsHoliday(date)) ++added;
  }
  return added;
}

DayString GetDgrTabele(int schedule, QDate month) {
  return WorkCalendar().GetDgrTabele(schedule, month);
}

DayWorkTime GetStrvDayWorkTime(int unit, QDate date) {
  return WorkCalendar().Unit(unit).RoundedTimeOf(date);
}

void ClearDayStringCaches() {
  Db().Execute("DELETE FROM N_DGR_TABELE");
  ClearUnitDayStringCache();
}

void ClearUnitDayStringCache() { Db().Execute("DELETE FROM N_STRV_TABELE"); }

}  // namespace meldrux
