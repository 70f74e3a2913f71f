#pragma once

#include "core/selection.h"
#include "platform/db/record.h"

namespace meldrux {

// Whom the monthly contributions report lists. All but `File` are printed.
enum class ContributionGroup {
  FullyInsured = 0,
  Disabled = 1,  // They are reported together with the fully insured.
  OldAgePensioners = 2,
  ServicePensioners = 3,
  Aged15To17 = 4,
  Leavers = 5,  // Of the month before, whose income tax is still to be reported.
  File = 6,     // Everybody.
  Under15 = 7,
};

struct ContributionRequest {
  QDate month;
  ContributionGroup group = ContributionGroup::FullyInsured;
  // Pay goes out in the month after the one it is for, and its income tax is reported then.
  bool tax_offset = false;
  Selection selection;
};

// One row an employee, in the selection's order: who he was in that month, and his sums in the
// month's currency. IENAK, SUMMA_SN, US and SN_DAR are the month's income, insured income and the
// two contributions; the same names with a 1 are the month's corrections of earlier months.
Rows ReadContributionRows(const ContributionRequest& request);

}  // namespace meldrux
