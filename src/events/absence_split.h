#pragma once

#include "core/worktime/average_earnings.h"
#include "events/event_row.h"

// How an absence that is being entered falls into calendar months. The split is only shown; what
// each of these leaves in the row is `SUMMA`, the earnings at which its days are paid.

namespace meldrux {

struct AbsencePart {
  QDate month;
  int calendar_days = 0;
  double days = 0;  // Those that are paid for.

  bool operator==(const AbsencePart&) const = default;
};
using AbsenceParts = std::vector<AbsencePart>;

// `N_DGR.ATT_VEIDS`: what study leaves and trips are paid at.
enum class AbsencePay { OwnRate = 0, AverageEarnings = 1 };
AbsencePay GetDgrAttVeids(int employee);

// The average a vacation or a sick-leave sheet is paid at, in every piece of it and whether its
// form priced it or the calculation does: that of the month it starts in (of the open month when
// it starts later), with the days before it worked.
AverageRequest AbsenceAverage(const Period& absence);
// What a day of it is paid at, or an hour on a schedule that averages by hours, to the cent.
double AbsenceRate(EmployeeWorkTime& employee, const Period& absence);
// Unused vacation is paid at the average on the day after the employment ends, or over the whole
// month while it goes on.
AverageRequest CompensationAverage(EmployeeWorkTime& employee);

// An annual vacation also gets its working year, when the parameters ask for that. A compensation
// has one part, without a month.
AbsenceParts SplitVacationDays(EventRow& vacation);
AbsenceParts SplitSickDays(EventRow& sheet);
AbsenceParts SplitTripDays(EventRow& trip);

}  // namespace meldrux
