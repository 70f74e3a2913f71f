#pragma once

#include "platform/host/prompts.h"

namespace meldrux {

// What a command shows when the program lacks its window or report.
inline void ShowNotIncluded(const QString& caption) {
  ShowMessage(QString("\"%1\" nav šīs programmas sastāvā.").arg(QString(caption).remove(u'&')));
}

}  // namespace meldrux
