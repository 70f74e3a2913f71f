#include "events/absence_snapshot.h"

#include "core/data_module.h"
#include "core/worktime/rebuild_timesheets.h"
#include "events/event_row.h"

namespace meldrux {
namespace {

bool KeepsSnapshot(EventKind kind) {
  return kind == EventKind::Vacation || kind == EventKind::SickLeave ||
         kind == EventKind::BusinessTrip || kind == EventKind::JustifiedAbsence;
}

Period MonthsTouched(const Record& event) {
  return {MonthStart(event.Date("DAT_S")), MonthStart(event.Date("DAT_B"))};
}

}  // namespace

TimeSheet ClosedMonthSheets::Of(int employee, QDate month) {
  const QDate first_day = MonthStart(month);
  if (const auto known = read_.find(first_day); known != read_.end()) return known->second;
  return read_[first_day] = GetKadriTabele(employee, {.month = month});
}

Params SnapshotValues(const Record& event, const Row& former, ClosedMonthSheets* closed) {
  const auto kind = event.As<EventKind>("ISIM");
  const Period months = MonthsTouched(event);
  if (!KeepsSnapshot(kind) || months.from.isNull()) return {};
  if (former && MonthsTouched(former) == months) return {};

  const int employee = event.Int("ISKADRI");
  const auto sheet_of = [&](QDate month) {
    if (former) return TimeSheetWithout(employee, MarkedDays::Of(former), month);
    if (closed && month < OpenMonth()) return closed->Of(employee, month);
    return GetKadriTabele(employee, {.month = month});
  };
  // A trip keeps the next month even when it ends before it.
  const bool keeps_next = months.to > months.from ||
                          (kind == EventKind::BusinessTrip && event.Date("DAT_B") > OpenMonth());
  const TimeSheet first = sheet_of(months.from);
  const TimeSheet next = keeps_next ? sheet_of(AddMonths(months.from, 1)) : TimeSheet();
  return {{"TXT1", first.days},
          {"MINUTES", first.minutes},
          {"TXT1_MEN2", next.days},
          {"MINUTES_MEN2", next.minutes}};
}

DayString SnapshotOfMonth(const Record& absence, QDate month) {
  const int index = MonthIndex(month) - MonthIndex(absence.Date("DAT_S"));
  if (index != 0 && index != 1) return {};
  return DayString(absence.Text(index == 0 ? "TXT1" : "TXT1_MEN2"));
}

}  // namespace meldrux
