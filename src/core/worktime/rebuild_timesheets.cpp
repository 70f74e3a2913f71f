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

// The sheets stored for the months that one piece of work reaches, read as it starts rather than
// month by month. It writes each month once, after reading it, so what is read here stays true
// until its end.
class StoredSheets {
 public:
  StoredSheets(const EmployeeWorkTime& employee, const std::vector<QDate>& months)
      : employee_(employee),
        months_(months.empty() ? Period{} : Period{months.front(), MonthEnd(months.back())}),
        events_(months.empty() ? std::map<QDate, Row>{} : employee.SheetEvents(months_)) {}

  // The month's time-sheet event, or no row.
  const Row& Event(QDate month) const { return Find(events_, month); }
  // What the month's sheet was closed with; looked for only in a month without an event, which
  // from the open month on seldom has one.
  const Row& Archived(QDate month) {
    if (!archived_) archived_ = employee_.ArchivedSheets(months_);
    return Find(*archived_, month);
  }

 private:
  static const Row& Find(const std::map<QDate, Row>& by_month, QDate month) {
    static const Row kNone;
    const auto found = by_month.find(MonthStart(month));
    return found == by_month.end() ? kNone : found->second;
  }

  const EmployeeWorkTime& employee_;
  Period months_;
  std::map<QDate, Row> events_;
  std::optional<std::map<QDate, Row>> archived_;
};

// The statements that save a month's sheet. Their texts never change, so each is prepared once
// for all the months and employees of an import.
const QString kInsertSheet = R"(
    INSERT INTO A_IZM (ISKADRI, ISIM, IGNORE, DATUMS, TXT2, KODS, SUMMA,
                       TXT1, MINUTES, DAT_S, DAT_B, KODS1, SUMMA1, SUMMA3,
                       DARBA_LAIKS_ST_NO, DARBA_LAIKS_MIN_NO, DARBA_LAIKS_ST_LIDZ,
                       DARBA_LAIKS_MIN_LIDZ, ATPUTAS_LAIKS_ST, ATPUTAS_LAIKS_MIN)
    VALUES (:ISKADRI, :ISIM, :IGNORE, :DATUMS, :TXT2, :KODS, :SUMMA,
            :TXT1, :MINUTES, :DAT_S, :DAT_B, :KODS1, :SUMMA1, :SUMMA3,
            :DARBA_LAIKS_ST_NO, :DARBA_LAIKS_MIN_NO, :DARBA_LAIKS_ST_LIDZ,
            :DARBA_LAIKS_MIN_LIDZ, :ATPUTAS_LAIKS_ST, :ATPUTAS_LAIKS_MIN))";
const QString kUpdateSheetSql = R"(
    UPDATE A_IZM SET %1
      TXT1 = :TXT1, MINUTES = :MINUTES, DAT_S = :DAT_S, DAT_B = :DAT_B,
      KODS1 = :KODS1, SUMMA1 = :SUMMA1, SUMMA3 = :SUMMA3,
      DARBA_LAIKS_ST_NO = :DARBA_LAIKS_ST_NO, DARBA_LAIKS_MIN_NO = :DARBA_LAIKS_MIN_NO,
      DARBA_LAIKS_ST_LIDZ = :DARBA_LAIKS_ST_LIDZ, DARBA_LAIKS_MIN_LIDZ = :DARBA_LAIKS_MIN_LIDZ,
      ATPUTAS_LAIKS_ST = :ATPUTAS_LAIKS_ST, ATPUTAS_LAIKS_MIN = :ATPUTAS_LAIKS_MIN
    WHERE ISN = :ISN)";
const QString kUpdateSheet = kUpdateSheetSql.arg("");
const QString kUpdatePlannedSheet = kUpdateSheetSql.arg("KODS = :KODS, SUMMA = :SUMMA,");

// One month's time sheet while it is being changed.
class SheetEditor {
 public:
  SheetEditor(EmployeeWorkTime& employee, QDate month, SheetSource plan, StoredSheets& stored)
      : employee_(employee),
        month_(WholeMonth(month)),
        plan_(employee.GetKadriTabele({.source = plan, .month = month})) {
    const Row& event = stored.Event(month);
    if (event) {
      key_ = event.Int("ISN");
      sheet_ = TimeSheet::Of(event);
      times_ = WorkTimeStrings::Of(event);
    } else {
      // A month without an event stands on its archived sheet, else on his plan while employed.
      sheet_ = Unsaved(stored.Archived(month));
    }
    is_new_ = !event || sheet_.IsEmpty();
    if (is_new_) times_ = employee.GetStrvWorkTimeStrings(month);
    AddMissingDays();
  }

  const TimeSheet& Sheet() const { return sheet_; }

  // Gives what the days held before, one character each: the hours, or the code.
  QString Mark(const MarkedDays& marks) {
    QString previous;
    for (const QDate date : DatesOf(marks.period)) {
      const DayCode old = sheet_.days.Code(DayOf(date));
      if (MarkDay(marks, date)) {
        previous += QChar(IsWorkedDayCode(old) ? HoursOf(old) : static_cast<int>(old));
      }
    }
    return previous;
  }

  void Replan(const Period& period) {
    for (const QDate date : DatesOf(period)) {
      if (!IsAbsenceCode(sheet_.days.Code(DayOf(date)))) RestoreDay(date, /*passed_over=*/0);
    }
  }

  void Free(const MarkedDays& marks) {
    for (const QDate date : DatesOf(marks.period)) {
      if (IsMarkOf(sheet_.days.Code(DayOf(date)), marks.code)) RestoreDay(date, marks.event);
    }
  }

  void Save(const QString& previous_values = {}) const {
    // In the order of the statements' columns, which is the order they are looked for in.
    const Params values =
        Joined({key_ != 0 ? Params{}
                          : Params{{"ISKADRI", employee_.Key()},
                                   {"ISIM", EventKind::TimeSheet},
                                   {"IGNORE", 0},
                                   {"DATUMS", month_.from},
                                   {"TXT2", previous_values.left(kPreviousValuesLength)}},
                is_new_ ? PlannedTotals(plan_) : Params{},
                {{"TXT1", sheet_.days},
                 {"MINUTES", sheet_.minutes},
                 {"DAT_S", month_.from},
                 {"DAT_B", month_.to}},
                WorkedTotals(sheet_),
                times_.Values(),
                {{"ISN", key_}}});
    if (key_ == 0) {
      Db().Execute(kInsertSheet, values);
    } else {
      Db().Execute(is_new_ ? kUpdatePlannedSheet : kUpdateSheet, values);
    }
  }

 private:
  std::vector<QDate> DatesOf(const Period& period) const { return period.Within(month_).Dates(); }
  // Its position in the strings; cheaper than asking the date its day.
  int DayOf(QDate date) const { return static_cast<int>(month_.from.daysTo(date)) + 1; }

  TimeSheet Unsaved(const Row& archived) {
    if (archived) return TimeSheet::Of(archived, "TABELE");
    return employee_.GetKadriTabele({.source = SheetSource::EmployedPlan, .month = month_.from});
  }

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
    if (KeepsItsCode(sheet_.days.Code(DayOf(date)), marks.code)) return false;
    MarkedDays dated = marks;
    if (!dated.period.from.isValid()) dated.period.from = month_.from;
    sheet_.days.SetCode(DayOf(date), dated.CodeOn(date));
    return true;
  }

  void PlanDay(QDate date) {
    const int posted_to = employee_.GetStrvAtDate(date);
    const UnitWeek& unit = posted_to ? employee_.Calendar().Unit(posted_to) : employee_.HomeUnit();
    if (unit.in_use) {
      const UnitCycle cycle{unit.key, employee_.Schedule().works_holidays};
      sheet_.SetDay(DayOf(date), employee_.Calendar().GetStrvDayCode(cycle, date));
      times_.SetDay(DayOf(date), unit.RoundedTimeOf(date));
    } else if (plan_.days.Has(DayOf(date))) {
      sheet_.SetDay(DayOf(date), plan_.Day(DayOf(date)));
    }
  }

  void RestoreDay(QDate date, int passed_over) {
    if (employee_.EmployedWithin({date, date}).IsEmpty()) {
      sheet_.SetDay(DayOf(date), {DayCode::NotEmployed});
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
  TimeSheet plan_;
  int key_ = 0;
  TimeSheet sheet_;
  WorkTimeStrings times_;
  bool is_new_ = true;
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
  const std::vector<QDate> months = OpenMonthsOf(rebuild.period);
  StoredSheets stored(work_time, months);
  QString previous_values;
  for (const QDate month : months) {
    if (!stored.Event(month) && !rebuild.insert_missing) return;
    SheetEditor editor(work_time, month, rebuild.plan, stored);
    if (rebuild.code == DayCode::None) {
      editor.Replan(rebuild.period);
    } else {
      const QString previous = editor.Mark({rebuild.code, rebuild.period});
      // Only so many are kept.
      if (previous_values.size() < kPreviousValuesLength) previous_values += previous;
    }
    editor.Save(previous_values);
  }
}

void FreeMarkedDays(int employee, const MarkedDays& marks) {
  if (marks.code == DayCode::None) return;
  EmployeeWorkTime work_time(employee);
  const std::vector<QDate> months = OpenMonthsOf(marks.period);
  StoredSheets stored(work_time, months);
  for (const QDate month : months) {
    if (!stored.Event(month)) continue;
    SheetEditor editor(work_time, month, SheetSource::WholeMonthPlan, stored);
    editor.Free(marks);
    editor.Save();
  }
}

TimeSheet TimeSheetWithout(int employee, const MarkedDays& marks, QDate month) {
  EmployeeWorkTime work_time(employee);
  StoredSheets stored(work_time, {MonthStart(month)});
  SheetEditor editor(work_time, month, SheetSource::WholeMonthPlan, stored);
  editor.Free(marks);
  return editor.Sheet();
}

}  // namespace meldrux
