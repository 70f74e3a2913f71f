#pragma once

#include <utility>

namespace meldrux {

// The implementation of an interface that is in force: the program installs the real one, a test
// a scripted one. It stays installed for the life of this object.
template <class Interface>
class Seam {
 public:
  explicit Seam(Interface& implementation) : previous_(std::exchange(current_, &implementation)) {}
  ~Seam() { current_ = previous_; }
  Seam(const Seam&) = delete;
  Seam& operator=(const Seam&) = delete;

  // Null when nothing is installed.
  static Interface* Current() { return current_; }

 private:
  static inline Interface* current_ = nullptr;
  Interface* previous_;
};

}  // namespace meldrux
