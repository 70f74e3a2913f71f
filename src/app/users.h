#pragma once

#include "platform/db/record.h"

// The program's users and their passwords. Names and passwords are compared without regard to
// case and to the blanks around them.

namespace meldrux {

enum class LoginResult { Accepted, WrongPassword, UnknownUser };

// Changes nothing, except that a database with no user at all gets its ADMIN, without a password.
LoginResult CheckUser(const QString& name, const QString& password);
// For a name that CheckUser has accepted.
void BecomeUser(const QString& name);
void AuditLogin(const QString& name);
// Reads a user's rights into the data module.
void LoadUserRights(const QString& name);

// `stored` is the user's `PASW`.
bool PasswordMatches(const QString& stored, const QString& typed);

// `ISN`, `NAME`, `FULL_NAME` and `PASW`, in name order.
Rows AllUsers();
Row UserByKey(int key);
bool IsAdministrator(const Record& user);

struct UserDetails {
  QString name;
  QString full_name;
  std::optional<QString> password;  // Without one the stored password stays.
};

// Adds a user when `key` is 0. Commits, and returns the user's key.
int SaveUser(int key, const UserDetails& details);
void SetUserPassword(int key, const QString& password);
void DeleteUser(int key);

}  // namespace meldrux
