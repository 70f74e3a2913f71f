#pragma once

#include <QDateTime>

#include "platform/host/seam.h"

namespace meldrux {

// Install one with a Seam to set the time; without one it is the machine's.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime Now() const = 0;
};

inline QDateTime Now() {
  const Clock* clock = Seam<Clock>::Current();
  return clock ? clock->Now() : QDateTime::currentDateTime();
}

inline QDate Today() { return Now().date(); }

}  // namespace meldrux
