#include "core/person_code.h"

namespace meldrux {

QString PersonCode(QString stored) {
  constexpr int kHyphenAt = 6;
  stored = stored.trimmed();
  if (stored.size() > kHyphenAt && !stored[kHyphenAt].isDigit()) stored.remove(kHyphenAt, 1);
  return stored;
}

}  // namespace meldrux
