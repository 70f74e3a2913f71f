#include "events/vacation.h"

#include "events/absences.h"
#include "events/money_events.h"

namespace meldrux {
namespace {

constexpr int kNoSchedule = -1;

// A schedule whose first week has no working day stands for none; the two standard ones never do.
bool IsRealSchedule(const WorkSchedule& schedule) {
  constexpr int kDaysInWeek = 7;
  return schedule.key == 1 || schedule.key == 2 ||
         std::ranges::any_of(std::span(schedule.pattern).first<kDaysInWeek>(),
                             &WorkSchedule::Day::working);
}

QDate AnnualVacationEnd(const EventRow& vacation, const Period& counted) {
  // Once cut by a recall or a sick leave, its day count holds the holidays and additional days.
  if (AsksForSameDays(vacation)) return vacation.Stored().Date("DAT_B");
  VacationCalendar calendar(vacation.Employee());
  const QDate end = calendar.AfterWorkingDays(counted.to, vacation.Int("KODS"));
  return calendar.WithinEmployment(end.addDays(calendar.HolidayDays(counted)));
}

}  // namespace

const Params& VacationKindNames() {
  static const Params kNames = {
      {"Kārtējais atvaļinājums", VacationKind::Annual},
      {"Bērna kopšanas atvaļinājums", VacationKind::ChildCare},
      {"Grūtniecības atvaļinājums", VacationKind::Pregnancy},
      {"Bezalgas atvaļinājums", VacationKind::Unpaid},
      {"Kompensācija par neizmantoto atvaļinājumu", VacationKind::Compensation},
      {"Mācību atvaļinājums", VacationKind::Study},
      {"Bērna kopšana - tēvam 10 dienas", VacationKind::Paternity},
      {"Papildatvaļinājums", VacationKind::Additional}};
  return kNames;
}

QString BuildVacationText(const Record& vacation) {
  return PaidAbsenceText(NameOfValue(VacationKindNames(), vacation.Int("KODS1")), vacation);
}

bool AsksForSameDays(const EventRow& vacation) {
  const auto request = [](const Record& row) {
    return std::tuple(row.Int("KODS1"), row.Date("DAT_S"), row.Text("TXT2").toInt(),
                      row.Int("KODS"));
  };
  const Row& stored = vacation.Stored();
  return HasDays(EventPeriod(stored)) && request(stored) == request(vacation);
}

VacationCalendar::VacationCalendar(int employee)
    : employee_(employee), has_schedule_(IsRealSchedule(employee_.Schedule())) {}

ScheduleCycle VacationCalendar::Cycle() {
  return has_schedule_ ? employee_.Cycle() : ScheduleCycle{.schedule = kNoSchedule};
}

QDate VacationCalendar::AfterWorkingDays(QDate end, int days) {
  constexpr int kYearsSearched = 5;
  const QDate limit = end.addYears(kYearsSearched);
  while (days > 0) {
    end = end.addDays(1);
    if (end > limit) {
      throw FieldError("KODS", "Darbinieka darba grafikā nepietiek darba dienu papilddienām!");
    }
    if (employee_.Calendar().IsWorkingDay(Cycle(), end)) --days;
  }
  return end;
}

int VacationCalendar::HolidayDays(const Period& period) {
  return employee_.CountHolidayExtension(period,
                                         has_schedule_ ? CountBy::Schedule : CountBy::TimeSheet);
}

int VacationCalendar::WorkingDays(const Period& period) {
  return employee_.Calendar().GetPeriodWorkDays(Cycle(), period).working;
}

QDate VacationCalendar::WithinEmployment(QDate end) {
  const QDate dismissed = employee_.Card().Date("DAT_LIDZ");
  return dismissed.isValid() ? std::min(end, dismissed) : end;
}

Period SavedVacationPeriod(const EventRow& vacation) {
  const VacationKind kind = VacationKindOf(vacation);
  if (!IsEnteredByDayCount(kind)) return EventPeriod(vacation);
  const Period counted = CountedPeriod(vacation);
  if (kind != VacationKind::Annual) return counted;
  return {counted.from, AnnualVacationEnd(vacation, counted)};
}

void CompleteVacation(EventRow& vacation) {
  const VacationKind kind = VacationKindOf(vacation);
  if (IsEnteredByDayCount(kind)) {
    vacation.Set("DAT_B", SavedVacationPeriod(vacation).to);
  } else if (kind == VacationKind::ChildCare) {
    RequireEventPeriod(vacation);
    vacation.Set("TXT2", vacation.Stored().Value("TXT2"));
  } else if (kind == VacationKind::Compensation && vacation.Double("KODS") <= 0) {
    // The unused days come from the month's calculation; a compensation without them pays nothing.
    throw FieldError("KODS",
                     "Nav ievadīts kompensējamo dienu skaits! Vispirms aprēķiniet mēnesi vai "
                     "ievadiet dienas.");
  }
  vacation.Set("KODS1", kind);
  DefaultPayoutMonth(vacation);
  vacation.SetDescription(BuildVacationText(vacation));
}

}  // namespace meldrux
