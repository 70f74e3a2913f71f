#pragma once

#include "support/payroll_fixture.h"

namespace meldrux {

// March 2025, a company of one unit with its posting rules, and two employees paid as the
// calculation would pay them.
class PostingsTest : public PayrollTest {
 protected:
  PostingsTest();

  // The rule of a unit for a pay code, from the account numbers.
  static int AddRule(int unit, const QString& code, const QString& debit, const QString& credit,
                     const Params& more = {});
  static int Account(const QString& number);

  const int unit = UnitNamed("Administrācija");
  int anna = 0;
  int janis = 0;
};

}  // namespace meldrux
