#pragma once

#include <QString>

namespace meldrux {

// The texts of the pay codes that the calculation books by itself.
namespace pay_code {
inline const QString kSalary = "01";
inline const QString kSickPay = "02";
inline const QString kVacation = "04";
inline const QString kCompensation = "ATK";
inline const QString kPaidHoliday = "ASD";
inline const QString kNightHours = "NS";
inline const QString kHolidayHours = "SS";
inline const QString kOvertime = "VS";
inline const QString kRent = "NMA";
inline const QString kInsuranceTaxes = "APD";
inline const QString kContribution = "SN";
inline const QString kIncomeTax = "IN";
inline const QString kEnforcement = "AL";
inline const QString kAdvance = "AV";
inline const QString kSecondAdvance = "AV2";
inline const QString kPaidOut = "IZM";
inline const QString kEmployerContribution = "US";
}  // namespace pay_code

// Whether the program finds the code by its text: the calculation, the reports or the files. Such a
// row may be renamed, but its code must stay as it is.
bool IsLookedUpCode(const QString& sifrs);

}  // namespace meldrux
