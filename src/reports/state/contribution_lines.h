#pragma once

#include "reports/state/contribution_query.h"

namespace meldrux {

// What the state is told about one employee's month, on paper and in the declaration file alike.
struct ContributionLine {
  // The declaration's tables, by their numbers.
  enum class Table { Insured = 1, ServicePensioners = 2, OldAgePensioners = 3, Leavers = 4 };

  QString personal_code;
  QString first_name;
  QString surname;
  Table table = Table::Insured;
  QString status;     // "DN" employee, "DI" with a service pension, "DP" with an old-age pension.
  QString work_kind;  // "1" employed, "M" not insured, "I" has left.

  // Nobody under 15 is insured: the income and contributions of such a line are 0.
  bool under_15 = false;
  double income = 0;
  // The file also counts a salary that is not paid out, and insurance premiums above the limit of
  // income tax.
  double declared_income = 0;
  double contributions = 0;
  double corrected_income = 0;
  double corrected_contributions = 0;

  std::optional<double> income_tax;  // None for contractors and non-residents.
  std::optional<double> risk_duty;   // None for those who are not subject to it.
  double hours = 0;
};

// The lines of rows from ReadContributionRows.
std::vector<ContributionLine> ContributionLines(const ContributionRequest& request,
                                                const Rows& rows);

// Whether a tax relief of the period says that the employee draws a pension, other than one for a
// disability of group III.
bool ReceivesPensionInPeriod(int employee, QDate from, QDate to);

}  // namespace meldrux
