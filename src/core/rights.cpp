#include "core/rights.h"

#include "core/data_module.h"

namespace meldrux {
namespace {

Access AccessFor(DataSet::Change change) {
  if (change == DataSet::Change::Insert) return Access::New;
  return change == DataSet::Change::Edit ? Access::Write : Access::Delete;
}

}  // namespace

bool HasRight(Right right, Access access) { return RightsInclude(access, GetRightsString(right)); }

QString GetRightsString(Right right) {
  if (DataUnitXE().UserName == kAdministrator) return "RWND";
  return DataUnitXE().RightsRtypes.value(static_cast<int>(right));
}

bool RightsInclude(Access access, const QString& letters) {
  return letters.contains(QLatin1Char(static_cast<char>(access)));
}

void RestrictTo(DataSet& rows, const QString& letters) {
  rows.SetPermission(
      [letters](DataSet::Change change) { return RightsInclude(AccessFor(change), letters); });
}

void RestrictTo(DataSet& rows, Right right) {
  rows.SetPermission(
      [right](DataSet::Change change) { return HasRight(right, AccessFor(change)); });
}

}  // namespace meldrux
