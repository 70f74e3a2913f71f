#include "events/absence_split.h"

#include "core/data_module.h"
#include "core/worktime/average_earnings.h"
#include "core/worktime/daily_rate.h"
#include "events/absence_snapshot.h"
#include "events/absences.h"
#include "events/vacation.h"
#include "events/working_year.h"
#include "platform/formats/latvian.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

// For an hourly schedule the hour's, to the cent; else the day's, unrounded.
double RateOf(const AverageEarnings& average, AverageKind kind) {
  if (kind != AverageKind::Hourly) return average.daily;
  return RoundTo(average.hourly.value_or(0), 2);
}

// For the form: a failure is shown and prices at 0, where the calculation stops at it.
double AverageRate(int employee, const AverageRequest& request) {
  return RateOf(CalcAverageEarnings(employee, request), GetDgrSt(employee));
}

// The average on the day after the employment ends.
double CompensationRate(int employee) {
  EmployeeWorkTime work_time(employee);
  return CalcAverageEarnings(work_time, CompensationAverage(work_time)).daily;
}

// Over the period that the save stores: a new row's end is not worked out yet.
double VacationRate(const EventRow& vacation, const Period& period) {
  const int employee = vacation.Employee();
  if (VacationKindOf(vacation) == VacationKind::Study &&
      GetDgrAttVeids(employee) != AbsencePay::AverageEarnings) {
    return GetDailyRate(employee, period);
  }
  return AverageRate(employee, AbsenceAverage(period));
}

bool IsOpenOrNext(QDate month) {
  return month == OpenMonth() || month == AddMonths(OpenMonth(), 1);
}

// The month's day codes without the vacation; empty when there are none to go by.
DayString DaysWithout(const EventRow& vacation, QDate month) {
  if (vacation.Stored()) return SnapshotOfMonth(vacation.Stored(), month);
  if (!IsOpenOrNext(month)) return {};
  return GetKadriTabele(vacation.Employee(), {.month = month}).days;
}

double VacationDaysOf(const EventRow& vacation, const Period& piece, VacationCalendar& calendar) {
  const QDate month = MonthStart(piece.from);
  const DayString days = DaysWithout(vacation, month);
  if (days.IsEmpty()) return calendar.WorkingDays(piece);
  if (GetDgrAtvVeids(vacation.Employee()) != VacationDays::Calendar) {
    return CountWorkedDaysInPeriod(days, piece);
  }
  // Four calendar weeks hold twenty days of vacation.
  const DayString holidays = IsOpenOrNext(month) ? GetDgrTabele(kReferenceSchedule, month) : days;
  const int unused = CountHolidaysInRange(holidays, piece.from.day(), piece.to.day()).holidays;
  return RoundTo((piece.Days() - unused) / 28.0 * 20, 2);
}

int SickDaysOf(const EventRow& sheet, const Period& piece, int days_before) {
  if (sheet.As<SickSheetKind>("KODS") == SickSheetKind::B) return 0;
  EmployeeWorkTime employee(sheet.Employee());
  const QDate month = MonthStart(piece.from);
  if (sheet.Stored()) {
    DayString days = employee.GetPlannedTimesheet(month);
    if (days.IsEmpty()) days = SnapshotOfMonth(sheet.Stored(), month);
    if (!days.IsEmpty()) return CountWorkDayCodesInRange(days, piece, month);
  }
  return employee.CountSickLeaveDays(piece, days_before).working;
}

}  // namespace

AverageRequest AbsenceAverage(const Period& absence) {
  return {.month = std::min(MonthStart(absence.from), OpenMonth()),
          .event_date = absence.from,
          .absence = absence};
}

double AbsenceRate(EmployeeWorkTime& employee, const Period& absence) {
  return RateOf(CalcAverageEarnings(employee, AbsenceAverage(absence)),
                employee.Schedule().average_kind);
}

AverageRequest CompensationAverage(EmployeeWorkTime& employee) {
  const QDate left = employee.Card().Date("DAT_LIDZ");
  return {.event_date = left.isValid() ? left.addDays(1) : QDate()};
}

AbsencePay GetDgrAttVeids(int employee) {
  return EmployeeWorkTime(employee).Schedule().row.As<AbsencePay>("ATT_VEIDS");
}

AbsenceParts SplitVacationDays(EventRow& vacation) {
  const VacationKind kind = VacationKindOf(vacation);
  if (kind == VacationKind::Compensation) {
    vacation.Set("SUMMA", CompensationRate(vacation.Employee()));
    return {AbsencePart()};
  }
  VacationCalendar calendar(vacation.Employee());
  // What the save will store.
  const Period period = SavedVacationPeriod(vacation);
  if (!HasDays(period)) {
    ShowMessage("Nekorekti dati..");
    return {};
  }
  vacation.Set("SUMMA", VacationRate(vacation, period));
  if (kind == VacationKind::Annual && DataUnitXE().Parameters().Flag("AUTO_VAC_PERIOD")) {
    SetVacationWorkYear(vacation);
  }
  AbsenceParts parts;
  for (const Period& piece : period.ByMonth()) {
    parts.push_back(
        {MonthStart(piece.from), piece.Days(), VacationDaysOf(vacation, piece, calendar)});
  }
  return parts;
}

AbsenceParts SplitSickDays(EventRow& sheet) {
  const Period period = EventPeriod(sheet);
  sheet.Set("SUMMA", RoundTo(AverageRate(sheet.Employee(), AbsenceAverage(period)), 2));
  AbsenceParts parts;
  for (const Period& piece : period.ByMonth()) {
    const double days = SickDaysOf(sheet, piece, parts.empty() ? 0 : parts.back().calendar_days);
    parts.push_back({MonthStart(piece.from), piece.Days(), days});
  }
  return parts;
}

AbsenceParts SplitTripDays(EventRow& trip) {
  const int employee = trip.Employee();
  const Period period = CountedPeriod(trip);
  trip.Set("SUMMA", GetDgrAttVeids(employee) == AbsencePay::AverageEarnings
                        ? AverageRate(employee, {.event_date = period.from})
                        : GetDailyRate(employee, period));
  AbsenceParts parts;
  for (const Period& piece : period.ByMonth()) {
    parts.push_back({MonthStart(piece.from), piece.Days(), static_cast<double>(piece.Days())});
  }
  parts.back().days += trip.Double("KODS");
  return parts;
}

}  // namespace meldrux
