#pragma once

#include <QDate>
#include <array>
#include <vector>

#include "core/selection.h"

namespace meldrux {

struct WageTaxRequest {
  QDate first_month;
  QDate last_month;
  // The transition month leaves out those who left before the period's end, and each month before
  // the tax booklet was handed in.
  bool transition = false;
  // How many of the following months' lines December's notice takes in, 0 to 6.
  int december_months = 0;
  Selection selection;
};

// One income recipient of the notice: a resident employee with pay lines in the period.
struct WageTaxRecipient {
  // The amounts by their numbers in the notice, 1 to 13.
  enum Amount {
    Gross = 1,
    NonTaxableIncome,
    NonTaxableMinimum,
    DependantsRelief,
    DisabilityRelief,
    RepressedRelief,
    ResistanceRelief,
    Contributions,
    PensionFund,
    OtherExpenses,
    TaxedIncome,
    TaxWithheld,
    TaxReviewed,
  };

  int employee = 0;
  // As his latest month in the period knows him.
  QString first_name;
  QString surname;
  QString personal_code;
  QString territory;  // FIN_KODS
  QString street;
  QString city;
  QString postcode;
  QString booklet_status;  // STATUS
  QString booklet;         // GR_KODS: its series, a blank and its number.
  QDate IncomeFrom;
  QDate IncomeTo;

  std::array<double, 14> amounts{};  // By Amount; the first is unused.

  double operator[](Amount amount) const { return amounts[amount]; }
  QString Address() const { return street + " " + city + " " + postcode; }
};

// The recipients of the period, by surname, first name and key, each with his sums of the period.
// Non-residents are never listed.
std::vector<WageTaxRecipient> ReadWageTaxNotice(const WageTaxRequest& request);

}  // namespace meldrux
