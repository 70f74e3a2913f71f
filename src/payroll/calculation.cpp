#include "core/month_hold.h"
#include "payroll/calculation_steps.h"
#include "platform/db/database.h"

namespace meldrux {
namespace {

// Marks him as calculated before anything else, so that two users' runs cannot both pay him, and
// only while his month is still the open one: after a closing everybody waits for the next month.
bool ClaimEmployee(const TDarb& darb) {
  const Params params = {{"isn", darb.iskadri},
                         {"men_s", darb.month.men_s},
                         {"waiting", CalculationStatus::NotCalculated},
                         {"calculated", CalculationStatus::Calculated}};
  int claimed = 0;
  try {
    claimed = Db().Execute(R"(
        UPDATE N_KADRI SET APR_STATUS = :calculated
        WHERE ISN = :isn AND APR_STATUS = :waiting
          AND EXISTS (SELECT 1 FROM N_PRM WHERE MEN_S = :men_s))",
                           params);
  } catch (const DbError& error) {
    // Another user's run holds him: that run pays him, or leaves him waiting if it fails.
    if (error.Cause() == DbError::Kind::Conflict) throw HeldByOtherRun();
    throw;
  }
  if (claimed > 0) return true;
  if (Db().SelectValue("SELECT MEN_S FROM N_PRM").toDate() != darb.month.men_s) {
    throw OpenMonthMoved(darb.month.men_s);
  }
  return false;
}

// An interim run pays absences and payments, and deducts only what was paid out against them.
bool BelongsToInterimRun(const TDarb& darb, const Row& event) {
  switch (event.As<EventKind>("ISIM")) {
    case EventKind::Payment:
    case EventKind::Vacation:
    case EventKind::SickLeave:
    case EventKind::Relief:
      return true;
    case EventKind::Deduction: {
      const PayCodeTerms* code = darb.month.codes.Find(event.Int("KODS"));
      return code && code->sifrs == pay_code::kPaidOut;
    }
    default:
      return false;
  }
}

Rows EventsOfRun(const TDarb& darb) {
  Rows events = darb.events.OfMonth();
  if (!darb.month.IsSalaryRun()) {
    std::erase_if(events, [&](const Row& event) { return !BelongsToInterimRun(darb, event); });
  }
  return events;
}

}  // namespace

double TDarb::AvgSt() {
  const double hours = Schedule().row.Double("AVG_ST");
  return hours == 0 ? kUsualDayHours : hours;
}

double TDarb::AppliedReliefs() const {
  double sum = applied_neapl_min;
  for (const Relief* relief : Reliefs()) sum += relief->amount;
  return sum;
}

void TDarb::ExcludeUnpaidDays(int days) {
  employed_days -= days;
  not_employed_days += days;
}

void TDarb::ExcludeStatePaidDays(int days) {
  ExcludeUnpaidDays(days);
  tax_card_days -= days;
  no_tax_card_days += days;
}

void CalculateEmployee(TDarb& darb) {
  if (!ClaimEmployee(darb)) return;
  LoadEmployee(darb);
  PrepareEvents(darb);
  ReadTimesheet(darb);

  const Rows events = EventsOfRun(darb);
  CalcBasePay(darb);
  for (const Row& event : events) CalcEventAccruals(darb, event);
  ApplyNeaplMin(darb);
  if (!darb.nav_sn) CalcSocialContributions(darb);
  CalcIncomeTax(darb);
  for (const Row& event : events) CalcDeductions(darb, event);

  WriteResults(darb);
}

}  // namespace meldrux
