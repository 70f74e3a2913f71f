#pragma once

#include <QList>
#include <optional>
#include <vector>

// What each user may do. A change holds from that user's next start of the program.

namespace meldrux {

// One guarded function, as it stands for one user.
struct UserRight {
  int key = 0;  // Of `N_RIGHTS`.
  QString name;
  std::optional<QString> letters;  // None when the function is not chosen for the user.
};

// The whole catalogue, in name order.
std::vector<UserRight> ReadUserRights(int user);

// `letters` is "RWND" with a blank for each letter withheld. Both commit.
void WriteUserRights(int user, const QList<int>& rights, const QString& letters);
void DeleteUserRights(int user, const QList<int>& rights);

// Whether the logged-in user may change users and their rights, not only look at them.
bool MayAdministerUsers();

}  // namespace meldrux
