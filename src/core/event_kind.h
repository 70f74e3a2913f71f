#pragma once

#include "core/worktime/day_code.h"

namespace meldrux {

// `A_IZM.ISIM`.
enum class EventKind {
  Payment = 1,
  Vacation = 2,
  SickLeave = 3,
  Deduction = 11,
  Maintenance = 12,  // And other enforcement orders.
  Debt = 13,
  Relief = 21,
  PlannedTimeSheet = 22,
  TimeSheet = 23,
  BusinessTrip = 24,
  Posting = 30,  // To another structural unit.
  JustifiedAbsence = 40,
  Recall = 50,  // From a vacation.
};

// `KODS1` of a vacation. Trips and justified absences are paid like vacations, so their `KODS1`
// goes on with the same numbering.
enum class VacationKind {
  Annual = 0,
  ChildCare = 1,
  Pregnancy = 2,
  Unpaid = 3,
  Compensation = 4,  // Money for unused days: nobody is away.
  Study = 5,
  Paternity = 6,
  BusinessTrip = 7,
  Additional = 8,

  HealthCheck = 40,
  DonorDay = 41,
  Training = 42,
  Bereavement = 43,
  Relocation = 44,
  Summons = 45,
  ForceMajeure = 46,
  PaidHoliday = 47,
  OtherReason = 48,
};

// `KODS` of a sick-leave sheet. The employer pays sheet A, the state sheet B.
enum class SickSheetKind { A = 0, B = 1, Accident = 2 };

// `A_IZM.WEB_STATUS`: how far a request from the employees' web application has come.
enum class WebStatus { None = 0, Submitted = 1, Rejected = 2, Approved = 3 };

// What the time sheet shows on the days of an absence; None for a compensation.
DayCode DayCodeOf(VacationKind kind);
DayCode DayCodeOf(SickSheetKind kind);

class Record;
// The same for a row of `A_IZM`; None for an event that is no absence.
DayCode DayCodeOfEvent(const Record& event);

}  // namespace meldrux
