#include "core/currency.h"

#include "core/data_module.h"

namespace meldrux {

Currency MonthCurrency(QDate month) {
  const Row rates = Db().SelectOne(
      "SELECT pamat_val FROM a_arcprm WHERE men_s IN (:wanted, :open_month) "
      "ORDER BY IIF(men_s = :wanted, 0, 1)",
      {{"wanted", month}, {"open_month", OpenMonth()}});
  return CurrencyOf(rates.Int("PAMAT_VAL"));
}

}  // namespace meldrux
