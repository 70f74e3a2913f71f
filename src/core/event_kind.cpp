#include "core/event_kind.h"

#include <map>

#include "platform/db/record.h"

namespace meldrux {

DayCode DayCodeOf(VacationKind kind) {
  static const std::map<VacationKind, DayCode> kCodes = {
      {VacationKind::Annual, DayCode::Vacation},
      {VacationKind::ChildCare, DayCode::ChildCare},
      {VacationKind::Pregnancy, DayCode::Pregnancy},
      {VacationKind::Unpaid, DayCode::UnpaidLeave},
      {VacationKind::Study, DayCode::StudyLeave},
      {VacationKind::Paternity, DayCode::Paternity},
      {VacationKind::BusinessTrip, DayCode::BusinessTrip},
      {VacationKind::Additional, DayCode::AdditionalVacation},
      {VacationKind::HealthCheck, DayCode::HealthCheck},
      {VacationKind::DonorDay, DayCode::DonorDay},
      {VacationKind::Training, DayCode::Training},
      {VacationKind::Bereavement, DayCode::Bereavement},
      {VacationKind::Relocation, DayCode::Relocation},
      {VacationKind::Summons, DayCode::Summons},
      {VacationKind::ForceMajeure, DayCode::ForceMajeure},
      {VacationKind::PaidHoliday, HolidayWorkCode(8)},
      {VacationKind::OtherReason, DayCode::OtherAbsence},
  };
  const auto found = kCodes.find(kind);
  return found == kCodes.end() ? DayCode::None : found->second;
}

DayCode DayCodeOf(SickSheetKind kind) {
  return kind == SickSheetKind::B ? DayCode::SickB : DayCode::SickA;
}

DayCode DayCodeOfEvent(const Record& event) {
  switch (event.As<EventKind>("ISIM")) {
    case EventKind::Vacation:
    case EventKind::JustifiedAbsence:
      return DayCodeOf(event.As<VacationKind>("KODS1"));
    case EventKind::SickLeave:
      return DayCodeOf(event.As<SickSheetKind>("KODS"));
    case EventKind::BusinessTrip:
      return DayCode::BusinessTrip;
    default:
      return DayCode::None;
  }
}

}  // namespace meldrux
