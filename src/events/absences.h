#pragma once

#include "events/event_row.h"

// Events that take days, the vacation apart. Each Complete is SaveEvent's first step for its kind.

namespace meldrux {

// The names of a column's values, in the order in which they are offered.
const Params& SickSheetNames();
const Params& AbsenceReasonNames();

// The days that were asked for: `TXT2` of them from `DAT_S`. Refuses a missing or zero count.
Period CountedPeriod(const EventRow& absence);

// "<name>:  <period>", and what else there is to say of a vacation or a trip.
QString PaidAbsenceText(const QString& name, const Record& absence);
QString BuildTripText(const Record& trip);

// The months in which an absence may be paid out: from the one before it to the one after it.
std::vector<QDate> PayoutMonths(const Period& period);
// "Jūn 2024", or "Pa mēnešiem".
QString PayoutMonthText(QDate month);
// An absence that names no such month is paid in the one it starts in.
void DefaultPayoutMonth(EventRow& absence);

void CompleteSickLeave(EventRow& sheet);
void CompleteTrip(EventRow& trip);
void CompleteJustifiedAbsence(EventRow& absence);
void CompletePosting(EventRow& posting);
void CompleteRecall(EventRow& recall);

}  // namespace meldrux
