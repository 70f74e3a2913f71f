#include "registers/pay_code_rules.h"

#include "core/data_module.h"
#include "core/lookups.h"
#include "platform/formats/text.h"
#include "platform/host/prompts.h"
#include "registers/pay_codes.h"

namespace meldrux {
namespace {

// `N_SIFRS.PLUS`: how an amount enters what is paid out.
enum class Sign { Withheld = -1, Neutral = 0, Paid = 1 };

constexpr int kCodeWidth = 4;

bool IsNeutral(const Record& code) { return code.Text("PM") == kNeutralMark; }

void FollowReplacement(DataSet& codes) {
  if (codes.IsNull("ISN_RELATED")) return codes.Clear("SIFRS_RELATED");
  const int replacement = codes.Int("ISN_RELATED");
  if (replacement == codes.Key()) {
    codes.Clear("ISN_RELATED");
    return ShowError("Vienādi maksājuma veidi!");
  }
  codes.Set("SIFRS_RELATED", GetFieldText("N_SIFRS", "SIFRS", replacement));
}

// The calculation books an amount above the ceiling by the replacement's text, not by its key.
void UpdateReplacementTexts(int key) {
  Db().Execute(R"(
      UPDATE N_SIFRS C SET SIFRS_RELATED = (SELECT R.SIFRS FROM N_SIFRS R WHERE R.ISN = C.ISN_RELATED)
      WHERE C.ISN_RELATED IS NOT NULL AND (C.ISN_RELATED = :ISN OR C.ISN = :ISN))",
               {{"ISN", key}});
}

void RefreshSharedCodes() {
  DataSet& shared = DataUnitXE().SifrsQuery;
  if (shared.IsOpen()) shared.Reopen();
}

void InstallCommonRules(DataSet& codes, const QString& mark, Sign sign) {
  codes.after_insert.Add([&codes, mark, sign] { codes.Set({{"PM", mark}, {"PLUS", sign}}); });
  codes.before_post.Add([&codes] {
    if (codes.IsEditing() && IsNeutral(codes)) codes.Set("PLUS", Sign::Neutral);
  });
  codes.on_write.Add([&codes](DataSet::Change change) {
    if (change != DataSet::Change::Delete) UpdateReplacementTexts(codes.Key());
  });
  // The calculation would find nothing under the code, and book nothing.
  codes.before_post.Add([&codes] {
    const QString old = codes.OldValue("SIFRS").toString().trimmed();
    if (codes.IsInserting() || old == codes.Text("SIFRS").trimmed() || !IsLookedUpCode(old)) return;
    throw FieldError("SIFRS", QString("Šifru \"%1\" programma izmanto aprēķinā un atskaitēs, tāpēc "
                                      "to nevar mainīt. Nosaukumu mainīt var.")
                                  .arg(old));
  });
  codes.before_delete.Add([&codes] {
    const QString code = codes.Text("SIFRS").trimmed();
    if (!IsLookedUpCode(code)) return;
    throw Error(QString("Šifru \"%1\" programma izmanto aprēķinā un atskaitēs, tāpēc to nevar "
                        "dzēst.")
                    .arg(code));
  });
  codes.after_post.Add(RefreshSharedCodes);
  codes.after_delete.Add(RefreshSharedCodes);
}

}  // namespace

QString PayCodeNote(const Record& code) {
  const auto padded = [&](const char* field) {
    return code.IsNull(field) ? QString() : PadRight(code.Text(field), kCodeWidth);
  };
  return QString("Šifrs: %1Šifrs related: %2Nosaukums: %3PM: %4")
      .arg(padded("SIFRS"), padded("SIFRS_RELATED"), code.Text("NOS"), code.Text("PM"));
}

void InstallPaymentKindRules(DataSet& codes) {
  InstallCommonRules(codes, kPaymentMark, Sign::Paid);
  codes.field_changed.Add([&codes](const QString& field) {
    if (field == "ISN_RELATED") FollowReplacement(codes);
    // The use of a company car is taxed, but no money is paid for it.
    if (field == "DIEN_AUTO") codes.Set("PLUS", codes.Flag(field) ? Sign::Neutral : Sign::Paid);
  });
}

void InstallDeductionKindRules(DataSet& codes) {
  InstallCommonRules(codes, kDeductionMark, Sign::Withheld);
  codes.field_changed.Add([&codes](const QString& field) {
    if (field != "PM" && field != "PR_PEC_NOD") return;
    codes.Set("PLUS", IsNeutral(codes) ? Sign::Neutral : Sign::Withheld);
  });
}

}  // namespace meldrux
