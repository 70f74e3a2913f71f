#pragma once

#include <vector>

#include "payroll/amount_lines.h"

namespace meldrux {

// A structural unit's claim on an amount: the hours worked there, or the pay booked there.
struct UnitWeight {
  int isstrv = 0;
  double weight = 0;
};

// The line once for every unit, with its amount, days and hours in proportion to the unit's part of
// `total`. Each share is rounded by itself, so together they may miss the whole by a cent. With no
// units, or no total to divide by, the line stays whole where it is.
std::vector<TSumma> SpreadOverUnits(const TSumma& line, const std::vector<UnitWeight>& units,
                                    double total);

}  // namespace meldrux
