#pragma once

#include <QHash>
#include <QString>
#include <map>

#include "registers/pay_codes.h"

namespace meldrux {

// What the calculation needs of a row of `N_SIFRS`.
struct PayCodeTerms {
  int isn = 0;
  QString sifrs;
  int isn_related = 0;  // Its replacement above a yearly limit.
  bool is_deduction = false;
  double fix_sum = 0;

  bool ien_nod = false;      // Bears income tax.
  bool soc_nod = false;      // Bears the employee's contribution.
  bool att_izd = false;      // Comes off the income before tax.
  bool alim = false;         // Maintenance is withheld from it.
  bool proc = false;         // Percentages are taken of it.
  bool neapl_ien = false;    // Is free of tax up to a yearly limit.
  bool pr_pec_nod = false;   // As a percentage, is taken of the pay after taxes.
  bool dz_apdr_bez = false;  // A life insurance premium without savings,
  bool dz_apdr_ar = false;   // and with.
};
using PayCodeFlag = bool PayCodeTerms::*;

// All pay codes, read once.
class PayCodeBook {
 public:
  PayCodeBook();

  // Null when there is none.
  const PayCodeTerms* Find(int isn) const;
  const PayCodeTerms* RelatedTo(const PayCodeTerms& code) const { return Find(code.isn_related); }
  // Throws when there is none: a line without a code would be seen by no report.
  const PayCodeTerms& Named(const QString& sifrs) const;

 private:
  std::map<int, PayCodeTerms> codes_;
  QHash<QString, int> keys_;
};

}  // namespace meldrux
