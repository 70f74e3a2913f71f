#include "payroll/unit_shares.h"

#include "payroll/calculation_steps.h"

namespace meldrux {

std::vector<TSumma> SpreadOverUnits(const TSumma& line, const std::vector<UnitWeight>& units,
                                    double total) {
  if (units.empty() || total <= 0) return {line};

  std::vector<TSumma> shares;
  for (const UnitWeight& unit : units) {
    TSumma& share = shares.emplace_back(line);
    share.isstrv = unit.isstrv;
    for (double* figure : {&share.summa, &share.dd, &share.st}) {
      *figure = RoundTo(*figure / total * unit.weight, 2);
    }
  }
  return shares;
}

std::vector<TSumma> SpreadOverSegments(TDarb& darb, const TSumma& line) {
  if (darb.segments.empty()) return {line};
  if (darb.segment_total_hours <= 0) {
    darb.Notify("mēnesī nav darba stundu, tāpēc summas nav sadalītas pa struktūrvienībām.");
  }
  std::vector<UnitWeight> units;
  for (const UnitSegment& segment : darb.segments) units.push_back({segment.isstrv, segment.hours});
  return SpreadOverUnits(line, units, darb.segment_total_hours);
}

void WithholdOverUnits(TDarb& darb, const QString& sifrs, TSumma line) {
  if (line.summa == 0) return;
  line.plus = false;
  line.isstrv = darb.isstrv;

  std::vector<UnitWeight> units;
  for (const int unit : darb.lines.ListPlusStrv(line.men)) {
    units.push_back({unit, darb.lines.SumPlusByStrv(line.men, unit)});
  }
  if (units.size() < 2) units.clear();
  const double accrued = RoundTo(darb.lines.SumPlus(line.men), 6);
  for (const TSumma& share : SpreadOverUnits(line, units, accrued)) darb.Add(sifrs, share);
}

}  // namespace meldrux
