#pragma once

#include "platform/printing/printout.h"
#include "reports/revenue/employee_notices.h"
#include "reports/revenue/territory_tax.h"

namespace meldrux {

// The income tax withheld by territory, of the rows of ReadTerritoryTax.
Printout Report_IenNodTerKods(const TerritoryTaxRequest& request, Rows rows);

// The state's form of the non-residents' income of the rows of ReadNonResidentIncome, under the
// month chosen and all of one kind.
Printout Report_Foreign(QDate month, const QString& income_kind, Rows rows);

// The annex of notices on employees, with the state's list of codes.
Printout Report_Zinas(const QString& title, const QString& units, std::vector<NoticeLine> lines);

}  // namespace meldrux
