#pragma once

#include <QString>

namespace meldrux {

// `APR_VEIDS` of the parameters, `VEIDS` of a calculation.
enum class CalculationKind { Salary = 1, Advance = 2, Interim = 3 };

// `APR_STATUS` of the parameters and of an employee, `STATUS` of a calculation.
enum class CalculationStatus {
  NotEmployed = -1,  // Employees only.
  NotCalculated = 0,
  Calculated = 1,
  PartlyCalculated = 3,  // Calculations only.
  Closed = 11,
};

inline QString AprStatusText(CalculationStatus status) {
  switch (status) {
    case CalculationStatus::NotCalculated:
      return "nav aprēķināts";
    case CalculationStatus::Calculated:
      return "aprēķināts";
    case CalculationStatus::PartlyCalculated:
      return "dažiem aprēķināts";
    case CalculationStatus::Closed:
      return "noslēgts";
    default:
      return {};
  }
}

}  // namespace meldrux
