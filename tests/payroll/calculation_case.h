#pragma once

#include "payroll/calculation_fixture.h"

namespace meldrux {

struct CalculationCase {
  const char* what;
  TestEmployee employee;
  std::function<void(int employee)> events;
  QString lines;
  // Columns of his row afterwards.
  std::vector<std::pair<const char*, double>> figures;
};

class CalculationCases : public CalculationTest {
 protected:
  // Each case is undone before the next, with whatever rates it has set.
  void Check(const std::vector<CalculationCase>& cases) {
    for (const CalculationCase& c : cases) {
      SCOPED_TRACE(c.what);
      {
        const UnitOfWork undone;
        const int employee = Hire(c.employee);
        if (c.events) c.events(employee);
        EXPECT_EQ(Calculate(employee), c.lines);
        for (const auto& [column, value] : c.figures) {
          EXPECT_NEAR(Figure(employee, column), value, 1e-4) << column;
        }
      }
      data_module.PrmTable.Reopen();
    }
  }
};

}  // namespace meldrux
