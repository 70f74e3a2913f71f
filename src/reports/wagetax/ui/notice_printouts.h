#pragma once

#include "platform/printing/printout.h"
#include "reports/wagetax/wage_tax_notice.h"

namespace meldrux {

struct NoticePeriod {
  QDate start;  // The first day of the first month.
  QDate end;    // The last day of the last month.
};

// The main sheet: the payer, and each recipient's income period and amounts 01 to 03.
Printout Report_FirmasIenNod(const NoticePeriod& period, const QString& income_kind,
                             std::vector<WageTaxRecipient> recipients);
// The continuation sheet: amounts 04 to 13 of the same recipients, in the same order.
Printout Report_FirmasIenNod2(std::vector<WageTaxRecipient> recipients);

}  // namespace meldrux
