#pragma once

#include <QStringList>

namespace meldrux {

// Carries out "--add-database NAME PATH", "--free-db-script" or "--help", and gives the exit
// status.
int RunCommandLine(const QStringList& arguments);

}  // namespace meldrux
