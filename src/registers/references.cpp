#include "registers/references.h"

namespace meldrux {
namespace {

// Each of `users` is a table with a condition on the row's key, ":ISN".
void RefuseDeletingUsed(DataSet& rows, const QStringList& users) {
  rows.on_write.Add([&rows, users](DataSet::Change change) {
    if (change != DataSet::Change::Delete) return;
    for (const QString& source : users) {
      if (Db().SelectOne("SELECT FIRST 1 ISN FROM " + source, {{"ISN", rows.Key()}})) {
        throw Error("Ierakstu nevar dzēst, jo tas tiek izmantots citos ierakstos.");
      }
    }
  });
}

}  // namespace

void KeepUsedUnits(DataSet& units) {
  // A posting (kind 30) names its unit in KODS; a payment (1) from a unit's turnover (2) in SUMMA3.
  RefuseDeletingUsed(units, {"A_PPM WHERE ISSTRV = :ISN", "A_ARCPPM WHERE ISSTRV = :ISN",
                             "A_IZM WHERE ISIM = 30 AND KODS = :ISN",
                             "A_IZM WHERE ISIM = 1 AND KODS2 = 2 AND SUMMA3 = :ISN"});
}

void KeepUsedPayCodes(DataSet& codes) {
  RefuseDeletingUsed(codes, {"A_IZM WHERE ISIM IN (1, 11) AND KODS = :ISN"});
}

void KeepUsedCompanyAccounts(DataSet& accounts) {
  RefuseDeletingUsed(accounts, {"N_KADRI WHERE ISISIBANK = :ISN"});
}

void KeepUsedPieceworkItems(DataSet& items) {
  // A payment (kind 1) names its item only when it is paid as piecework (3).
  RefuseDeletingUsed(items, {"A_IZM WHERE ISIM = 1 AND KODS2 = 3 AND KODS3 = :ISN",
                             "A_PPM WHERE ISGABDAR = :ISN", "A_ARCPPM WHERE ISGABDAR = :ISN"});
}

}  // namespace meldrux
