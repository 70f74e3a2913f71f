#include "personnel/salary.h"

#include "core/data_module.h"
#include "platform/formats/latvian.h"

namespace meldrux {

double GrossSalaryFromNet(int employee) {
  const Row row = Db().SelectOne(R"(
      SELECT K.VUDU, K.NEAPL_MIN, K.ATV_APG, K.ATV_INV, K.ATV_REP, K.ATV_NAC, R.IEN_NOD,
             MELDRX_IIF(K.PENSIONARS, R.P_SN_DAR, K.PENSIONARS_IZD, R.PIZD_SN_DAR,
                        K.INVALIDS, R.I_SN_DAR, R.SN_DAR) AS CONTRIBUTION
      FROM N_KADRI K JOIN A_ARCPRM R ON R.MEN_S = :MEN_S
      WHERE K.ISN = :ISN)",
                                 {{"ISN", employee}, {"MEN_S", OpenMonth()}});
  double reliefs = 0;
  for (const char* relief : {"NEAPL_MIN", "ATV_APG", "ATV_INV", "ATV_REP", "ATV_NAC"}) {
    reliefs += row.Double(relief);
  }
  const double tax = row.Double("IEN_NOD") / 100;
  const double contribution = row.Double("CONTRIBUTION") / 100;
  if (tax >= 1 || contribution >= 1) {
    throw Error("Bruto algu nevar aprēķināt: mēneša nodokļu likme ir 100% vai lielāka.");
  }
  return RoundTo((row.Double("VUDU") - tax * reliefs) / (1 - tax) / (1 - contribution), 2);
}

QDate FutureSalaryDate(const Record& employee) {
  const QDate date = employee.Date("NEW_VUDU_DAT");
  return date >= OpenMonth() ? date : QDate();
}

void ApplyDueSalary(DataSet& employee) {
  if (employee.Date("NEW_VUDU_DAT") != OpenMonth()) return;
  employee.Set({{"VUDU", employee.Value("NEW_VUDU")},
                {"ZIME3", employee.Value("NEW_ZIME3")},
                {"TL", employee.Value("NEW_VUDU_TL")}});
}

}  // namespace meldrux
