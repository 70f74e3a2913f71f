#include "reports/postings/posting_rules.h"

#include "core/rights.h"
#include "platform/db/database.h"

namespace meldrux {

const char kUnitPostingRulesSql[] = R"(
    SELECT n_kontesana.*, deb.konts_nos AS debets, kred.konts_nos AS kredits, n_strv.strv_nos,
           n_sifrs.nos AS sifrs_nos, n_sifrs.pm, n_sifrs.sifrs
    FROM n_kontesana
    JOIN n_konti deb ON deb.isn = n_kontesana.isdebets
    JOIN n_konti kred ON kred.isn = n_kontesana.iskredits
    JOIN n_strv ON n_strv.isn = n_kontesana.isstrv
    JOIN n_sifrs ON n_sifrs.isn = n_kontesana.issifrs
    WHERE n_kontesana.isstrv = :isstrv
    ORDER BY n_sifrs.pm, n_sifrs.nos)";

PostingRules::PostingRules() {
  for (const Row& row : Db().Select(R"(
           SELECT r.isn, r.isstrv, r.issifrs, deb.konts AS debit, kred.konts AS credit, r.pamats,
                  r.operacija, r.tips, r.altern_usn, alt_deb.konts AS alt_debit,
                  alt_kred.konts AS alt_credit
           FROM n_kontesana r
           JOIN n_konti deb ON deb.isn = r.isdebets
           JOIN n_konti kred ON kred.isn = r.iskredits
           LEFT JOIN n_konti alt_deb ON alt_deb.isn = r.alt_isdebets
           LEFT JOIN n_konti alt_kred ON alt_kred.isn = r.alt_iskredits)")) {
    PostingRule rule{.key = row.Int("ISN"),
                     .debit = row.Text("DEBIT").trimmed(),
                     .credit = row.Text("CREDIT").trimmed(),
                     .basis = row.Text("PAMATS"),
                     .operation = row.Text("OPERACIJA"),
                     .kind = row.Text("TIPS")};
    if (row.Int("ALTERN_USN") == 1 && !row.IsNull("ALT_DEBIT") && !row.IsNull("ALT_CREDIT")) {
      rule.alternative = {row.Text("ALT_DEBIT").trimmed(), row.Text("ALT_CREDIT").trimmed()};
    }
    rules_.emplace(std::pair(row.Int("ISSTRV"), row.Int("ISSIFRS")), std::move(rule));
  }
}

const PostingRule* PostingRules::Find(int unit, int pay_code) const {
  const auto found = rules_.find({unit, pay_code});
  return found == rules_.end() ? nullptr : &found->second;
}

int CopyPostingRules(int from_unit, int to_unit) {
  if (!HasRight(Right::PostingRules, Access::New)) throw Abort();
  return Db().Execute(R"(
      INSERT INTO n_kontesana (issifrs, isstrv, isdebets, iskredits, pamats, tips, operacija)
      SELECT r.issifrs, :to_unit, r.isdebets, r.iskredits, r.pamats, r.tips, r.operacija
      FROM n_kontesana r
      WHERE r.isstrv = :from_unit
        AND NOT EXISTS (SELECT 1 FROM n_kontesana t
                        WHERE t.isstrv = :to_unit AND t.issifrs = r.issifrs))",
                      {{"from_unit", from_unit}, {"to_unit", to_unit}});
}

}  // namespace meldrux
