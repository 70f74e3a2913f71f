#include "payroll/amount_lines.h"

#include <algorithm>
#include <set>

#include "platform/formats/latvian.h"

namespace meldrux {

void TSummList::Add(const PayCodeTerms& code, TSumma line) {
  line.code = &code;
  lines_.push_back(line);
}

double TSummList::SumByFlag(PayCodeFlag flag, int men) const {
  return Sum(men, [&](const TSumma& line) { return line.code->*flag; });
}

double TSummList::SumByCode(const QString& sifrs, int men) const {
  return Sum(men, [&](const TSumma& line) { return line.code->sifrs == sifrs; });
}

double TSummList::SumPlus(int men) const {
  return Sum(men, [](const TSumma& line) { return line.plus; });
}

double TSummList::SumPlusByStrv(int men, int isstrv) const {
  return Sum(men, [&](const TSumma& line) { return line.plus && line.isstrv == isstrv; });
}

double TSummList::NetTotal() const {
  const double withheld = Sum(kAnyMonth, [](const TSumma& line) { return !line.plus; });
  return RoundTo(SumPlus(kAnyMonth) - withheld, 2);
}

double TSummList::Rent(int men) const {
  return Sum(men, [](const TSumma& line) {
    return line.code->ien_nod && line.code->sifrs == pay_code::kRent;
  });
}

double TSummList::RentTax(int men) const {
  return Sum(men, [](const TSumma& line) {
    return line.subcode == kRentTaxSubcode && line.code->sifrs == pay_code::kIncomeTax;
  });
}

std::vector<int> TSummList::ListPlusStrv(int men) const {
  std::vector<int> units;
  for (const TSumma& line : lines_) {
    if (line.plus && line.men == men && std::ranges::count(units, line.isstrv) == 0) {
      units.push_back(line.isstrv);
    }
  }
  return units;
}

std::vector<int> TSummList::EarlierMonths() const {
  std::set<int> months;
  for (const TSumma& line : lines_) {
    if (line.men < 0) months.insert(line.men);
  }
  return {months.begin(), months.end()};
}

}  // namespace meldrux
