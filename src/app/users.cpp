#include "app/users.h"

#include "core/audit.h"
#include "core/data_module.h"
#include "core/rights.h"
#include "platform/host/secrets.h"

namespace meldrux {
namespace {

// Composed, because keyboards differ in whether "ā" is one character or two.
QString Comparable(const QString& text) {
  return text.trimmed().toUpper().normalized(QString::NormalizationForm_C);
}

// Searched here, so that both sides are put into capitals by the same rules.
Row UserNamed(const QString& name) {
  if (Comparable(name).isEmpty()) return {};
  for (const Row& user : AllUsers()) {
    if (Comparable(user.Text("NAME")) == Comparable(name)) return user;
  }
  return {};
}

QVariant StoredForm(const QString& password) {
  const QString text = Comparable(password);
  return text.isEmpty() ? Null() : QVariant(HashSecret(text));
}

void UpdateUser(int key, const Params& values) {
  if (!Db().Update("N_USERS", key, values)) throw Error("Tāds lietotājs neeksistē!");
  Db().Commit();
}

void CheckName(int key, const QString& name) {
  if (name.isEmpty()) throw Error("Lietotāja vārds nevar būt tukšs!");
  if (IsAdministrator(UserByKey(key)) && Comparable(name) != kAdministrator) {
    throw Error("Lietotāju ADMIN nevar pārdēvēt!");
  }
  if (const Row namesake = UserNamed(name); namesake && namesake.Int("ISN") != key) {
    throw Error("Lietotājs ar šādu vārdu jau ir reģistrēts!");
  }
}

}  // namespace

LoginResult CheckUser(const QString& name, const QString& password) {
  if (Comparable(name) == kAdministrator && AllUsers().empty()) {
    Db().Insert("N_USERS", {{"NAME", QString(kAdministrator)}});
    Db().Commit();
  }
  const Row user = UserNamed(name);
  if (!user) return LoginResult::UnknownUser;
  return PasswordMatches(user.Text("PASW"), password) ? LoginResult::Accepted
                                                      : LoginResult::WrongPassword;
}

void BecomeUser(const QString& name) {
  DataUnitXE().UserIsn = UserNamed(name).Int("ISN");
  DataUnitXE().UserName = Comparable(name);
}

void AuditLogin(const QString& name) {
  WriteAuditLog(
      {.action = "Ielogojas", .note = "Veiksmīgi ielogojas lietotājs " + Comparable(name)});
}

void LoadUserRights(const QString& name) {
  TDataUnitXE& module = DataUnitXE();
  module.RightsUserIsn = UserNamed(name).Int("ISN");
  module.RightsRtypes.clear();
  for (const Row& grant : Db().Select(R"(
           SELECT r.KODS, t.RTYPE FROM O_TIESIBAS t JOIN N_RIGHTS r ON r.ISN = t.ISRIGHT
           WHERE t.ISUSER = :isuser)",
                                      {{"isuser", module.RightsUserIsn}})) {
    module.RightsRtypes.insert(grant.Int("KODS"), grant.Text("RTYPE"));
  }
}

bool PasswordMatches(const QString& stored, const QString& typed) {
  return stored.isEmpty() ? Comparable(typed).isEmpty() : MatchesHash(stored, Comparable(typed));
}

Rows AllUsers() { return Db().Select("SELECT * FROM N_USERS ORDER BY NAME"); }

Row UserByKey(int key) {
  return Db().SelectOne("SELECT * FROM N_USERS WHERE ISN = :isn", {{"isn", key}});
}

bool IsAdministrator(const Record& user) { return Comparable(user.Text("NAME")) == kAdministrator; }

int SaveUser(int key, const UserDetails& details) {
  const QString name = details.name.trimmed();
  CheckName(key, name);
  Params values = {{"NAME", name}, {"FULL_NAME", details.full_name.trimmed()}};
  if (details.password) values.emplace_back("PASW", StoredForm(*details.password));

  UnitOfWork work;
  if (key == 0) {
    key = Db().Insert("N_USERS", values);
  } else {
    UpdateUser(key, values);
  }
  work.Commit();
  return key;
}

void SetUserPassword(int key, const QString& password) {
  UpdateUser(key, {{"PASW", StoredForm(password)}});
}

void DeleteUser(int key) {
  if (IsAdministrator(UserByKey(key))) throw Error("Lietotāju ADMIN nevar dzēst!");
  // The user's rights go with him.
  Db().Execute("DELETE FROM N_USERS WHERE ISN = :isn", {{"isn", key}});
  Db().Commit();
}

}  // namespace meldrux
