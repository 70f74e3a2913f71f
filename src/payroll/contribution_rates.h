#pragma once

#include "platform/db/record.h"

namespace meldrux {

// Social insurance is paid at the rates of the first of these that a person is.
enum class InsuredAs { Disabled, Pensioner, ServicePensioner, Ordinary };

// Of a row of `N_KADRI` or `A_ARC`.
inline InsuredAs InsuranceCategory(const Record& person) {
  if (person.Flag("INVALIDS")) return InsuredAs::Disabled;
  if (person.Flag("PENSIONARS")) return InsuredAs::Pensioner;
  return person.Flag("PENSIONARS_IZD") ? InsuredAs::ServicePensioner : InsuredAs::Ordinary;
}

// In percent.
struct ContributionRates {
  double employee = 0;
  double employer = 0;
};

// Of a row of `A_ARCPRM` or `N_PRM`.
inline ContributionRates RatesFor(InsuredAs category, const Record& rates) {
  const auto columns = [&](const QString& prefix) {
    return ContributionRates{.employee = rates.Double(prefix + "SN_DAR"),
                             .employer = rates.Double(prefix + "SN_UZN")};
  };
  switch (category) {
    case InsuredAs::Disabled:
      return columns("I_");
    case InsuredAs::Pensioner:
      return columns("P_");
    case InsuredAs::ServicePensioner:
      return columns("PIZD_");
    case InsuredAs::Ordinary:
      break;
  }
  return columns("");
}

}  // namespace meldrux
