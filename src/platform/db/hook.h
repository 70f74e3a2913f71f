#pragma once

#include <QObject>
#include <QPointer>
#include <algorithm>
#include <functional>
#include <vector>

namespace meldrux {

// Handlers that run in the order they were added. Unlike a slot, a handler may throw: an Error or
// an Abort from it refuses the operation and reaches whoever asked for it.
template <class... Arguments>
class Hook {
 public:
  using Handler = std::function<void(Arguments...)>;

  void Add(Handler handler) { entries_.push_back({std::move(handler), nullptr, false}); }
  // For as long as `owner` lives.
  void Add(QObject* owner, Handler handler) {
    std::erase_if(entries_, [](const Entry& entry) { return entry.IsOrphan(); });
    entries_.push_back({std::move(handler), owner, true});
  }

  // Whether a handler would run.
  bool IsEmpty() const {
    return std::ranges::all_of(entries_, [](const Entry& entry) { return entry.IsOrphan(); });
  }

  void operator()(Arguments... arguments) const {
    for (const Entry& entry : std::vector(entries_)) {  // A handler may add another.
      if (!entry.IsOrphan()) entry.handler(arguments...);
    }
  }

 private:
  struct Entry {
    bool IsOrphan() const { return has_owner && !owner; }

    Handler handler;
    QPointer<QObject> owner;
    bool has_owner;
  };
  std::vector<Entry> entries_;
};

}  // namespace meldrux
