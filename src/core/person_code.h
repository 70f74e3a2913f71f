#pragma once

#include <QString>

namespace meldrux {

// A personal code as the state's files want it: the eleven digits, without the hyphen that it is
// usually stored with. A code stored without the hyphen stays as it is.
QString PersonCode(QString stored);

}  // namespace meldrux
