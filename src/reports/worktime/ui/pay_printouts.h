#pragma once

#include "platform/printing/printout.h"
#include "reports/worktime/pay_calculation.h"
#include "reports/worktime/vacation_reserve.h"

// The printouts of how pay from the average earnings was worked out, and of the unused vacation.

namespace meldrux {

Printout VacationPayPrintout(const VacationPayCalculation& pay);
Printout SickPayPrintout(const SickPayCalculation& pay);
Printout AverageEarningsPrintout(const std::vector<AverageListing>& listings);

// The balances as the calculation stored them, and the reserve worked out anew. Each writes its
// spreadsheet from the rows that it prints.
Printout VacationPrintout(QDate month, std::vector<StoredVacationBalance> balances);
Printout VacationExtPrintout(QDate month, std::vector<VacationReserveRow> rows);

}  // namespace meldrux
