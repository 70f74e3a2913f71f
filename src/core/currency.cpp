#include "core/currency.h"

#include "core/data_module.h"
#include "core/month_rates.h"

namespace meldrux {

Currency MonthCurrency(QDate month) {
  const Row rates = MonthRatesRow(month);
  return CurrencyOf((rates ? rates : MonthRatesRow(OpenMonth())).Int("PAMAT_VAL"));
}

}  // namespace meldrux
