#pragma once

// The administrator may write every file, whatever its permissions say, so a file made read-only
// stops only an ordinary user. While this lives, the thread that made it is held to the files' own
// permissions as an ordinary user is, also in what access() answers; for an ordinary user it
// changes nothing.
//
//   const AsAnOrdinaryUser ordinary;
//   ASSERT_TRUE(ordinary.Holds());
class AsAnOrdinaryUser {
 public:
  AsAnOrdinaryUser();
  ~AsAnOrdinaryUser();
  AsAnOrdinaryUser(const AsAnOrdinaryUser&) = delete;
  AsAnOrdinaryUser& operator=(const AsAnOrdinaryUser&) = delete;

  // False when the administrator's rights could not be set aside.
  bool Holds() const { return holds_; }

 private:
  bool holds_ = true;
  bool administrator_ = false;
  int secure_bits_ = 0;
  unsigned effective_[2] = {};
};
