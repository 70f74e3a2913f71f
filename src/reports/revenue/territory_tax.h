#pragma once

#include "core/currency.h"
#include "core/selection.h"
#include "platform/db/record.h"

namespace meldrux {

struct TerritoryTaxRequest {
  QDate first_month;
  QDate last_month;
  // Tax withheld in one month is paid to the budget in the next, so the months before are read.
  bool shifted = false;
  Selection selection;
};

// The income tax withheld, by the territory code that the employee had in each month: IETUR_NOD
// the sum, TER_KODS the code and SKAITS the number of tax lines. The open month and the closed
// months give rows of their own, so one code may come twice.
Rows ReadTerritoryTax(const TerritoryTaxRequest& request);

// What the amounts of the report are kept in: those of its first month read.
Currency TerritoryTaxCurrency(const TerritoryTaxRequest& request);

}  // namespace meldrux
