#pragma once

#include <QDate>
#include <QString>

namespace meldrux {

// A quarter of a year as the accountant types it: the year's four digits, the quarter from 1.
struct CarQuarter {
  QString year;
  int quarter = 1;

  // The first days of its first and its last month. A year that is no number is an Error.
  QDate From() const;
  QDate To() const;
};

// What the state is told about the company's cars in a quarter.
struct CarBenefit {
  int cars = 0;          // the most the company had in a month of it
  int private_cars = 0;  // the most used for personal needs in a month
  double benefit = 0;    // the pay lines of the codes marked as the benefit of a car
};

CarBenefit ReadCarBenefit(const CarQuarter& quarter);

// Of the months from `from` to `to`, their first days: the pay lines of the benefit, open or
// closed, and the highest monthly counts of the cars.
double GetBenefitSum(QDate from, QDate to);
int GetCarCount(QDate from, QDate to);
int GetPrivateUseCarCount(QDate from, QDate to);

// The declaration `DokAutoNodv1`.
QByteArray CompanyCarFile(const CarQuarter& quarter, const CarBenefit& benefit);

}  // namespace meldrux
