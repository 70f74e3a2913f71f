#include "app/grants.h"

#include "core/rights.h"

namespace meldrux {

std::vector<UserRight> ReadUserRights(int user) {
  std::vector<UserRight> rights;
  for (const Row& row : Db().Select(R"(
           SELECT r.ISN, r.NOS, t.ISN AS ISGRANT, t.RTYPE
           FROM N_RIGHTS r LEFT JOIN O_TIESIBAS t ON t.ISRIGHT = r.ISN AND t.ISUSER = :isuser
           ORDER BY r.NOS)",
                                    {{"isuser", user}})) {
    rights.push_back({.key = row.Int("ISN"), .name = row.Text("NOS")});
    if (!row.IsNull("ISGRANT")) rights.back().letters = row.Text("RTYPE");
  }
  return rights;
}

void WriteUserRights(int user, const QList<int>& rights, const QString& letters) {
  UnitOfWork work;
  for (const int right : rights) {
    Db().Execute(R"(
        UPDATE OR INSERT INTO O_TIESIBAS (ISUSER, ISRIGHT, RTYPE) VALUES (:isuser, :isright, :rtype)
        MATCHING (ISUSER, ISRIGHT))",
                 {{"isuser", user}, {"isright", right}, {"rtype", letters}});
  }
  work.Commit();
}

void DeleteUserRights(int user, const QList<int>& rights) {
  UnitOfWork work;
  for (const int right : rights) {
    Db().Execute("DELETE FROM O_TIESIBAS WHERE ISUSER = :isuser AND ISRIGHT = :isright",
                 {{"isuser", user}, {"isright", right}});
  }
  work.Commit();
}

bool MayAdministerUsers() {
  return HasRight(Right::UserRights, Access::Write) || HasRight(Right::UserRights, Access::New);
}

}  // namespace meldrux
