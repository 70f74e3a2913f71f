#include "core/worktime/rebuild_timesheets.h"

#include "core/data_module.h"

namespace meldrux {
namespace {

constexpr int kPreviousValuesLength = 100;

bool IsMarkOf(DayCode shown, DayCode marked) {
  return shown == marked || (marked == DayCode::SickA && shown == DayCode::SickB);
}

Params Joined(std::initializer_list<Params> parts) {
  Params all;
  for (const Params& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The first days of the months of a period that are not closed.
std::vector<QDate> OpenMonthsOf(const Period& period) {
  std::vector<QDate> months;
  const QDate first = std::max(MonthStart(period.from), OpenMonth());
  for (const Period& piece : Period{first, period.to}.ByMonth()) months.push_back(piece.from);
  return months;
}

// One month's time sheet while it is being changed.
class SheetEditor {
 public:
  // `event` is the saved sheet, or no row.
  SheetEditor(EmployeeWorkTime& employee, QDate month, SheetSource plan, const Row& event)
      : employee_(employee),
        month_(WholeMonth(month)),
        key_(event.Int("ISN")),
        plan_(employee.GetKadriTabele({.source = plan, .month = month})),
        sheet_(TimeSheet::Of(event)),
        times_(WorkTimeStrings::Of(event)),
        is_new_(sheet_.IsEmpty()) {
    if (is_new_) {
      sheet_ = employee.GetKadriTabele({.month = month});
      times_ = employee.GetStrvWorkTimeStrings(month);
    }
    AddMissingDays();
  }

  const TimeSheet& Sheet() const { return sheet_; }

  // Gives what the days held before, one character each: the hours, or the code.
  QString Mark(const MarkedDays& marks) {
    QString previous;
    for (const QDate date : DatesOf(marks.period)) {
      const DayCode old = sheet_.days.Code(date.day());
      if (MarkDay(marks, date)) {
        previous += QChar(IsWorkedDayCode(old) ? HoursOf(old) : static_cast<int>(old));
      }
    }
    return previous;
  }

  void Replan(const Period& period) {
    for (const QDate date : DatesOf(period)) {
      if (!IsAbsenceCode(sheet_.days.Code(date.day()))) RestoreDay(date, /*passed_over=*/0);
    }
  }

  void Free(const MarkedDays& marks) {
    for (const QDate date : DatesOf(marks.period)) {
      if (IsMarkOf(sheet_.days.Code(date.day()), marks.code)) RestoreDay(date, marks.event);
    }
  }

  void Save(const QString& previous_values = {}) const {
    const Params values = Joined({{{"TXT1", sheet_.days},
                                   {"MINUTES", sheet_.minutes},
                                   {"DAT_S", month_.from},
                                   {"DAT_B", month_.to}},
                                  times_.Values(),
                                  WorkedTotals(sheet_),
                                  is_new_ ? PlannedTotals(plan_) : Params{}});
    if (key_ != 0) {
      Db().Update("A_IZM", key_, values);
      return;
    }
    Db().Insert("A_IZM", Joined({{{"ISKADRI", employee_.Key()},
                                  {"ISIM", EventKind::TimeSheet},
                                  {"IGNORE", 0},
                                  {"DATUMS", month_.from},
                                  {"TXT2", previous_values.left(kPreviousValuesLength)}},
                                 values}));
  }

 private:
  std::vector<QDate> DatesOf(const Period& period) const { return period.Within(month_).Dates(); }

  void AddMissingDays() {
    if (sheet_.days.Size() < month_.Days()) {
      const TimeSheet employed =
          employee_.GetKadriTabele({.source = SheetSource::EmployedPlan, .month = month_.from});
      for (int day = sheet_.days.Size() + 1; day <= month_.Days(); ++day) {
        sheet_.SetDay(day, employed.IsEmpty() ? SheetDay{DayCode::NotEmployed} : employed.Day(day));
      }
    }
    sheet_.minutes.PadNumbers(month_.Days());
    times_.Pad(month_.Days());
  }

  // A trip lasts every day, and a paid public holiday is eight hours of its own day.
  bool KeepsItsCode(DayCode old, DayCode code) {
    if (code == DayCode::BusinessTrip || IsHolidayWorkCode(code)) return false;
    if (old == DayCode::DayOff) return employee_.Schedule().vacation_days != VacationDays::Calendar;
    return old == DayCode::Holiday;
  }

  bool MarkDay(const MarkedDays& marks, QDate date) {
    if (KeepsItsCode(sheet_.days.Code(date.day()), marks.code)) return false;
    MarkedDays dated = marks;
    if (!dated.period.from.isValid()) dated.period.from = month_.from;
    sheet_.days.SetCode(date.day(), dated.CodeOn(date));
    return true;
  }

  void PlanDay(QDate date) {
    const int posted_to = employee_.GetStrvAtDate(date);
    const UnitWeek& unit = posted_to ? employee_.Calendar().Unit(posted_to) : employee_.HomeUnit();
    if (unit.in_use) {
      const UnitCycle cycle{unit.key, employee_.Schedule().works_holidays};
      sheet_.SetDay(date.day(), employee_.Calendar().GetStrvDayCode(cycle, date));
      times_.SetDay(date.day(), unit.RoundedTimeOf(date));
    } else if (plan_.days.Has(date.day())) {
      sheet_.SetDay(date.day(), plan_.Day(date.day()));
    }
  }

  void RestoreDay(QDate date, int passed_over) {
    if (employee_.EmployedWithin({date, date}).IsEmpty()) {
      sheet_.SetDay(date.day(), {DayCode::NotEmployed});
      return;
    }
    PlanDay(date);
    for (const Row& event : employee_.AbsencesAndPostings()) {
      const MarkedDays absence = MarkedDays::Of(event);
      if (absence.code == DayCode::None || absence.event == passed_over) continue;
      if (absence.period.Contains(date) && !IsOnlyRequested(event)) MarkDay(absence, date);
    }
  }

  EmployeeWorkTime& employee_;
  Period month_;
  int key_;
  TimeSheet plan_;
  TimeSheet sheet_;
  WorkTimeStrings times_;
  bool is_new_;
};

}  // namespace

bool IsOnlyRequested(const Record& event) {
  const auto status = event.As<WebStatus>("WEB_STATUS");
  return status == WebStatus::Submitted || status == WebStatus::Rejected;
}

DayCode MarkedDays::CodeOn(QDate date) const {
  const bool state_pays =
      code == DayCode::SickA && period.from.daysTo(date) >= EmployersSickDays(date);
  return state_pays ? DayCode::SickB : code;
}

MarkedDays MarkedDays::Of(const Record& event) {
  return {.code = DayCodeOfEvent(event),
          .period = {event.Date("DAT_S"), event.Date("DAT_B")},
          .event = event.Int("ISN")};
}

void RebuildTimesheets(int employee, const SheetRebuild& rebuild) {
  EmployeeWorkTime work_time(employee);
  QString previous_values;
  for (const QDate month : OpenMonthsOf(rebuild.period)) {
    const Row event = work_time.SheetEvent(month);
    if (!event && !rebuild.insert_missing) return;
    SheetEditor editor(work_time, month, rebuild.plan, event);
    if (rebuild.code == DayCode::None) {
      editor.Replan(rebuild.period);
    } else {
      previous_values += editor.Mark({rebuild.code, rebuild.period});
    }
    editor.Save(previous_values);
  }
}

void FreeMarkedDays(int employee, const MarkedDays& marks) {
  if (marks.code == DayCode::None) return;
  EmployeeWorkTime work_time(employee);
  for (const QDate month : OpenMonthsOf(marks.period)) {
    const Row event = work_time.SheetEvent(month);
    if (!event) continue;
    SheetEditor editor(work_time, month, SheetSource::WholeMonthPlan, event);
    editor.Free(marks);
    editor.Save();
  }
}

TimeSheet TimeSheetWithout(int employee, const MarkedDays& marks, QDate month) {
  EmployeeWorkTime work_time(employee);
  SheetEditor editor(work_time, month, SheetSource::WholeMonthPlan, work_time.SheetEvent(month));
  editor.Free(marks);
  return editor.Sheet();
}

}  // namespace meldrux
