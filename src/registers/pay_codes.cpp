#include "registers/pay_codes.h"

#include <QSet>

namespace meldrux {

bool IsLookedUpCode(const QString& sifrs) {
  using namespace pay_code;
  static const QSet<QString> kLookedUp = {
      kSalary, kSickPay, kVacation, kCompensation, kPaidHoliday, kNightHours, kHolidayHours,
      kOvertime, kRent, kInsuranceTaxes, kContribution, kIncomeTax, kEnforcement, kAdvance,
      kSecondAdvance, kPaidOut, kEmployerContribution,
      // Absences paid at their own rate.
      "14", "24", "VP", "DD", "KVP", "GLN", "DVM", "TII", "NVA", "CD",
      // Columns and rows of the payment lists, statements and accounting files.
      "03", "PF", "3063", "TK", "NTK", "PM", "RN",
      // Brought into shape at every start.
      "NA"};
  return kLookedUp.contains(sifrs.trimmed().toUpper());
}

}  // namespace meldrux
