#include "payroll/pay_code_book.h"

#include "platform/db/database.h"

namespace meldrux {

PayCodeBook::PayCodeBook() {
  for (const Row& row : Db().Select("SELECT * FROM N_SIFRS")) {
    const PayCodeTerms code{.isn = row.Int("ISN"),
                            .sifrs = row.Text("SIFRS").trimmed(),
                            .isn_related = row.Int("ISN_RELATED"),
                            .is_deduction = row.Text("PM") == "-",
                            .fix_sum = row.Double("FIX_SUM"),
                            .ien_nod = row.Flag("IEN_NOD"),
                            .soc_nod = row.Flag("SOC_NOD"),
                            .att_izd = row.Flag("ATT_IZD"),
                            .alim = row.Flag("ALIM"),
                            .proc = row.Flag("PROC"),
                            .neapl_ien = row.Flag("NEAPL_IEN"),
                            .pr_pec_nod = row.Flag("PR_PEC_NOD"),
                            .dz_apdr_bez = row.Flag("DZ_APDR_BEZ"),
                            .dz_apdr_ar = row.Flag("DZ_APDR_AR")};
    codes_.emplace(code.isn, code);
    keys_.insert(code.sifrs, code.isn);
  }
}

const PayCodeTerms* PayCodeBook::Find(int isn) const {
  const auto found = codes_.find(isn);
  return found == codes_.end() ? nullptr : &found->second;
}

const PayCodeTerms& PayCodeBook::Named(const QString& sifrs) const {
  const auto key = keys_.constFind(sifrs);
  if (key == keys_.constEnd()) {
    throw Error(QString("Nav maksājuma vai ieturējuma veida ar šifru \"%1\".").arg(sifrs));
  }
  return codes_.at(*key);
}

}  // namespace meldrux
