#pragma once

#include <QString>
#include <map>
#include <optional>

namespace meldrux {

// One row of `N_KONTESANA`: where the amounts of one pay code of one structural unit are posted.
struct PostingRule {
  int key = 0;
  QString debit;  // The accounts' numbers, `N_KONTI.KONTS`.
  QString credit;
  QString basis;      // PAMATS
  QString operation;  // OPERACIJA
  QString kind;       // TIPS, of the document
  // The employer's contribution on this pay code goes to these two accounts instead of the
  // accounts of the "US" rule. Set only when both accounts are given.
  std::optional<std::pair<QString, QString>> alternative;
};

// Every unit's rules, read once for an export. A rule whose accounts are gone is left out, as the
// rules window does not show it either.
class PostingRules {
 public:
  PostingRules();

  // The rule of a unit for a pay code, if it has one.
  const PostingRule* Find(int unit, int pay_code) const;

 private:
  std::map<std::pair<int, int>, PostingRule> rules_;
};

// The rules of the unit :isstrv as the rules window lists them: payments first, then deductions,
// each by the pay code's name.
extern const char kUnitPostingRulesSql[];

// Gives `to_unit` a copy of each rule of `from_unit`, without the alternative accounts, except for
// the pay codes that `to_unit` already has a rule for. Needs the right to add rules. The number of
// rules copied.
int CopyPostingRules(int from_unit, int to_unit);

}  // namespace meldrux
