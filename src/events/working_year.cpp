#include "events/working_year.h"

#include "events/vacation.h"
#include "personnel/employment.h"

namespace meldrux {
namespace {

std::optional<Period> WorkingYearOf(const Record& vacation) {
  const Row card =
      Db().SelectOne("SELECT VAC_PERIOD_FROM, VAC_PERIOD_TO FROM N_KADRI WHERE ISN = :isn",
                     {{"isn", vacation.Int("ISKADRI")}});
  const Period year{card.Date("VAC_PERIOD_FROM"), card.Date("VAC_PERIOD_TO")};
  return year.from.isValid() && year.to.isValid() ? std::optional(year) : std::nullopt;
}

void StoreWorkingYear(const Record& vacation, const Period& year) {
  Db().Update("N_KADRI", vacation.Int("ISKADRI"),
              {{"VAC_PERIOD_FROM", year.from}, {"VAC_PERIOD_TO", year.to}});
}

Period RolledTo(Period year, QDate date) {
  while (date > year.to) year = {year.to.addDays(1), WorkingYearEnd(year.to.addDays(1))};
  return year;
}

Period Shifted(const Period& year, int days) {
  return {year.from.addDays(days), year.to.addDays(days)};
}

int UnpaidDays(const Record& vacation) {
  const Period period = EventPeriod(vacation);
  return VacationKindOf(vacation) == VacationKind::Unpaid && HasDays(period) ? period.Days() : 0;
}

// A compensation may keep the year that it replaced as "01.03.2023 - 29.02.2024".
std::optional<Period> YearKeptBy(const Record& compensation) {
  const QString text = compensation.Text("TXT1");
  const auto date_at = [&](int at) {
    return QDate(text.mid(at + 6, 4).toInt(), text.mid(at + 3, 2).toInt(), text.mid(at, 2).toInt());
  };
  constexpr int kSecondDate = 13;
  const Period year{date_at(0), date_at(kSecondDate)};
  return year.from.isValid() && year.to.isValid() ? std::optional(year) : std::nullopt;
}

}  // namespace

void SetVacationWorkYear(EventRow& vacation) {
  const auto current = WorkingYearOf(vacation);
  if (!current) return;
  const Period year = RolledTo(*current, vacation.Date("DAT_B"));
  vacation.Set({{"DAT_1", year.from}, {"DAT_2", year.to}});
}

void UpdateVacationPeriod(const Record& vacation, const Record& former) {
  const auto current = WorkingYearOf(vacation);
  if (!current) return;
  Period year = Shifted(*current, UnpaidDays(vacation) - UnpaidDays(former));
  const VacationKind kind = VacationKindOf(vacation);
  if (kind == VacationKind::Annual || kind == VacationKind::Compensation) {
    year = RolledTo(year, vacation.Date("DAT_B"));
  }
  if (year != *current) StoreWorkingYear(vacation, year);
}

void GiveBackUnpaidDays(const Record& vacation, int days) {
  if (VacationKindOf(vacation) != VacationKind::Unpaid || days <= 0) return;
  if (const auto year = WorkingYearOf(vacation)) StoreWorkingYear(vacation, Shifted(*year, -days));
}

void RestoreVacationPeriod(const Record& vacation) {
  if (VacationKindOf(vacation) == VacationKind::Compensation) {
    if (const auto kept = YearKeptBy(vacation)) StoreWorkingYear(vacation, *kept);
  } else if (const int days = UnpaidDays(vacation)) {
    if (const auto year = WorkingYearOf(vacation))
      StoreWorkingYear(vacation, Shifted(*year, -days));
  }
}

}  // namespace meldrux
