#pragma once

#include <QDate>

#include "core/calculation_state.h"
#include "platform/host/error.h"

// A calculation and a closing of the open month never run at once, also in two programs on one
// database. A closing holds the parameters row for the whole of its transaction; a calculation
// holds it only while it begins and ends. Each of them marks its connection for as long as it runs:
// a closing before it takes the row, a calculation before it lets go of it. A closing that finds a
// calculation's mark is refused, and a calculation that cannot take the row while a closing's mark
// is shown is refused before it changes anything. What a killed program held goes with its
// connection.
//
// What is entered for an employee (an event, a card, a pay line, an import's record) holds the row
// too, before it writes anything, and compares the month it was made for: after a closing nothing
// is written into a month that no calculation will read again. A hold that meets the row held by
// anything but a closing waits it out, as such holds last a moment.
//
// Each of them holds the calculation that the user saw when he chose the command: closing an
// advance or an interim payment keeps the month and opens a new calculation, so the month alone
// would let a run go on into a calculation that nobody chose.

namespace meldrux {

// The current calculation as a window showed it when its button was pressed.
struct ShownCalculation {
  QDate month;
  int number = 0;
  CalculationKind kind = CalculationKind::Salary;

  // As the data module's parameters row holds it now, the user's unsaved choice included.
  static ShownCalculation AsShown();
  bool operator==(const ShownCalculation&) const = default;
};

// The open month is no longer the one that the work began with.
class OpenMonthMoved : public Error {
 public:
  explicit OpenMonthMoved(QDate month);
};

// The month is the same, but its calculation has been closed or changed by another user since it
// was shown.
class CalculationChanged : public Error {
 public:
  CalculationChanged();
};

// An employee whom another user's run has claimed and not yet let go of.
class HeldByOtherRun : public Error {
 public:
  HeldByOtherRun();
};

// What was entered for a month that another user has closed since: nothing of it is written, and
// it may be entered again in the month now open.
class MonthClosedForEntry : public Error {
 public:
  MonthClosedForEntry(QDate entered_for, QDate open_month);
};

// For as long as a closing of the month or of its calculation, or a cancel for everybody, runs:
// marks the connection, so that what meets the parameters row held is told the month is being
// closed rather than kept waiting. Made before the closing's transaction takes the row.
class ClosingMark {
 public:
  ClosingMark();
  ~ClosingMark();
  ClosingMark(const ClosingMark&) = delete;
  ClosingMark& operator=(const ClosingMark&) = delete;
};

// Whether a calculation may run beside other users' calculations of the month. A salary run claims
// each employee before it pays him, so two of them share the work; an advance claims nobody, and
// two at once would pay the same advance twice.
enum class Beside { OtherRuns, NoOtherRun };

// For as long as a calculation of `shown` runs. Throws an Error for the user, and changes nothing,
// when the month is being closed, when the month or its calculation is no longer the one shown, or
// when another user is calculating it and this run may not go beside him. Commits.
class CalculationHold {
 public:
  explicit CalculationHold(const ShownCalculation& shown, Beside beside = Beside::OtherRuns);
  ~CalculationHold();
  CalculationHold(const CalculationHold&) = delete;
  CalculationHold& operator=(const CalculationHold&) = delete;

  const ShownCalculation& Shown() const { return shown_; }

  // Throws OpenMonthMoved, or CalculationChanged, when the calculation is no longer the one shown.
  void CheckMonth() const;
  // The same, and holds the parameters row until the present transaction ends; gives the status
  // that the calculation has now.
  CalculationStatus HoldMonth() const;

 private:
  static void Unmark() noexcept;

  const ShownCalculation shown_;
};

// Within the present transaction, before work on the whole of the calculation `shown` (a closing,
// or a cancel for everybody) changes anything: holds the parameters row until the transaction
// ends and gives the calculation's status. Throws an Error for the user when another user is
// calculating or closing the month, or has closed the month or closed or changed its calculation
// since it was shown. The transaction must be new, as it sees the other connections as they were
// when it first looked.
CalculationStatus HoldMonthForClosing(const ShownCalculation& shown);

// Within the present transaction, which must be new, before the user's choice of the calculation's
// number, kind or name is written: holds the parameters row until the transaction ends. Throws an
// Error for the user, and changes nothing, while another user calculates or closes the month, when
// the calculation is no longer `stored`, as the window last read it, and, for a choice that makes
// it another calculation, when it has been calculated since.
void HoldCalculationForChoice(const ShownCalculation& stored, bool another_calculation);

// Within the present transaction, which must be new, before the open month is moved to another:
// holds the parameters row until the transaction ends. Throws an Error for the user, and changes
// nothing, while another user calculates or closes the month.
void HoldMonthForChange();

// Within the present transaction, before an edit of one employee's month writes the month's status:
// holds the parameters row until the transaction ends. Throws an Error for the user while another
// user closes the month.
void HoldMonthForEdit();

// Within the present transaction, before anything of an employee's month is written (an event, a
// card, a pay line, an import's record): holds the parameters row until the transaction ends and
// gives the open month. Throws MonthClosedForEntry, when the open month is no longer
// `entered_for`, the month that the form or the file was started on or the month of a stored event
// as it was read, and an Error for the user while another user closes the month. The transaction
// should be new, as it sees the other connections as they were when it first looked at them.
QDate HoldMonthForEntry(QDate entered_for);

// For what writes the month's status outside a calculation or a closing. Within the present
// transaction, which must be new: holds the parameters row until the transaction ends and gives
// true. Gives false when another user holds the row or is calculating the month, whose end counts
// the status anew; the row is then not to be written.
bool HoldMonthIfFree();

}  // namespace meldrux
