#pragma once

#include "support/payroll_fixture.h"

namespace meldrux {

// March 2025 at "SIA A & B": Anna Bērziņa earns 1000.00, Jānis Ozols 740.00.
class StateMonthTest : public PayrollTest {
 protected:
  static inline const QDate kJanuary{2025, 1, 1};
  static inline const QDate kFebruary{2025, 2, 1};
  static inline const QDate kMarch{2025, 3, 1};
  static inline const QDate kApril{2025, 4, 1};

  static inline const std::vector<TestPayLine> kAnnasPay = {
      {"01", 1000, 21, 168}, {"SN", 105}, {"IN", 228.23}, {"US", 235.90}};
  static inline const std::vector<TestPayLine> kJanissPay = {
      {"01", 740, 21, 168}, {"SN", 77.70}, {"IN", 38.84}, {"US", 174.57}};

  StateMonthTest() : PayrollTest(kMarch) {
    SetCompany({{"NOS", "SIA A & B"}, {"REG_NR", "40003124321"}});
  }

  static int HireAnna(const Params& more = {}) {
    return Hire({.personal_code = "010180-12345", .more = more});
  }
  static int HireJanis(const Params& more = {}) {
    return Hire({.name = "Jānis",
                 .surname = "Ozols",
                 .salary = 740,
                 .personal_code = "020275-11111",
                 .more = more});
  }

  static void Pay(int employee, const std::vector<TestPayLine>& lines) {
    for (const TestPayLine& line : lines) AddPayLine(employee, line);
  }
};

}  // namespace meldrux
