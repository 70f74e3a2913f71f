#pragma once

#include <QDate>
#include <vector>

#include "payroll/pay_code_book.h"

namespace meldrux {

// As a month offset in a sum: the lines of every month.
inline constexpr int kAnyMonth = 99;
// How far ahead an amount can be booked.
inline constexpr int kLastMonthAhead = 6;
// The subcode that tells the tax on rent from the tax on pay.
inline constexpr int kRentTaxSubcode = 5;

// One amount of an employee's month: a pay line to be, or one read back from the archive.
struct TSumma {
  double summa = 0;
  double dd = 0;     // Days.
  double st = 0;     // Hours.
  bool plus = true;  // An accrual, as against something withheld.
  int men = 0;       // The month it is for, counted from the one that calculates it.
  int subcode = 0;
  int isstrv = 0;     // The unit it is booked to; 0 is the employee's own.
  int isizm = 0;      // The event it comes from.
  int isgabdar = 0;   // A piecework item,
  double skaits = 0;  // and how many.
  bool sum_for_vudu = true;
  const PayCodeTerms* code = nullptr;

  bool IsFor(int month) const { return month == kAnyMonth || men == month; }
};

// Amount lines in the order of their making, and the sums that the law takes of them.
class TSummList {
 public:
  void Add(const PayCodeTerms& code, TSumma line);

  template <class Test>
  double Sum(int men, Test counts) const {
    double sum = 0;
    for (const TSumma& line : lines_) {
      if (line.IsFor(men) && counts(line)) sum += line.summa;
    }
    return sum;
  }
  double SumByFlag(PayCodeFlag flag, int men = kAnyMonth) const;
  double SumByCode(const QString& sifrs, int men = kAnyMonth) const;
  double SumPlus(int men) const;
  double SumPlusByStrv(int men, int isstrv) const;
  // Accruals less all that is withheld, in cents.
  double NetTotal() const;

  // Taxable income with rent, rent alone, and what comes off the income before tax.
  double Taxable(int men) const { return SumByFlag(&PayCodeTerms::ien_nod, men); }
  double Rent(int men) const;
  double SumAttIzd(int men) const { return SumByFlag(&PayCodeTerms::att_izd, men); }
  // The base of the employee's contribution.
  double Insured(int men) const { return SumByFlag(&PayCodeTerms::soc_nod, men); }
  double RentTax(int men) const;

  // The units that a month's accruals are booked to, in the order they first appear.
  std::vector<int> ListPlusStrv(int men) const;
  // The earlier months that the lines correct, oldest first.
  std::vector<int> EarlierMonths() const;

  bool IsEmpty() const { return lines_.empty(); }
  auto begin() { return lines_.begin(); }
  auto end() { return lines_.end(); }
  auto begin() const { return lines_.begin(); }
  auto end() const { return lines_.end(); }

 private:
  std::vector<TSumma> lines_;
};

}  // namespace meldrux
