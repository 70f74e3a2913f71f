#pragma once

#include <QDate>

#include "platform/host/error.h"

// A calculation and a closing of the open month never run at once, also in two programs on one
// database. A closing holds the parameters row for the whole of its transaction; a calculation
// holds it only while it begins and ends, and its connection carries a mark for as long as it
// runs. A closing that finds such a mark is refused, and a calculation that cannot take the row is
// refused before it changes anything. What a killed program held goes with its connection.

namespace meldrux {

// The open month is no longer the one that the work began with.
class OpenMonthMoved : public Error {
 public:
  explicit OpenMonthMoved(QDate month);
};

// Whether a calculation may run beside other users' calculations of the month. A salary run claims
// each employee before it pays him, so two of them share the work; an advance claims nobody, and
// two at once would pay the same advance twice.
enum class Beside { OtherRuns, NoOtherRun };

// For as long as a calculation of `month` runs. Throws an Error for the user, and changes nothing,
// when the month is being closed or is no longer open, or when another user is calculating it and
// this run may not go beside him. Commits.
class CalculationHold {
 public:
  explicit CalculationHold(QDate month, Beside beside = Beside::OtherRuns);
  ~CalculationHold();
  CalculationHold(const CalculationHold&) = delete;
  CalculationHold& operator=(const CalculationHold&) = delete;

  // Throws OpenMonthMoved when the month has changed since the run began.
  void CheckMonth() const;
  // The same, and holds the parameters row until the present transaction ends.
  void HoldMonth() const;

 private:
  static void Unmark() noexcept;

  const QDate month_;
};

// Within the present transaction, before a closing of `month` changes anything: holds the
// parameters row until the transaction ends. Throws an Error for the user when another user is
// calculating or closing the month, or has closed it already. The transaction must be new, as it
// sees the other connections as they were when it first looked.
void HoldMonthForClosing(QDate month);

}  // namespace meldrux
