#include "payroll/month_hold.h"

#include <optional>

#include "core/months.h"
#include "platform/db/database.h"

namespace meldrux {
namespace {

// The name of the mark that a calculating connection carries; its value is the month.
constexpr char kCalculatingMark[] = "CALCULATION_OF_MONTH";

// Another user's run may hold the row for the moment it writes the month's status, and one that
// has just let go of it leaves a conflict behind: only a hold that outlasts every attempt is a
// closing.
constexpr int kAttempts = 3;

const QString kBeingClosed = "Mēnesi pašlaik noslēdz cits lietotājs.";
const QString kBeingCalculated = "Mēnesi pašlaik aprēķina cits lietotājs.";
const QString kTryAgain = " Mēģiniet vēlreiz, kad viņš būs beidzis.";

// The open month, its row held by the present transaction until it ends; none while another holds
// it.
std::optional<QDate> HoldOpenMonth() {
  for (int attempt = 1;; ++attempt) {
    try {
      return Db().SelectValue("SELECT MEN_S FROM N_PRM WITH LOCK").toDate();
    } catch (const DbError& error) {
      if (error.Cause() != DbError::Kind::Conflict) throw;
      if (attempt == kAttempts) return std::nullopt;
    }
  }
}

void SetCalculatingMark(const QVariant& month) {
  Db().SelectValue("SELECT RDB$SET_CONTEXT('USER_SESSION', :name, :month) FROM RDB$DATABASE",
                   {{"name", kCalculatingMark}, {"month", month}});
}

// Other connections that carry the mark, as this transaction first saw them.
bool OthersCalculate() {
  return Db().SelectValue(R"(
                 SELECT COUNT(*) FROM MON$CONTEXT_VARIABLES
                 WHERE MON$VARIABLE_NAME = :name AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION)",
                          {{"name", kCalculatingMark}})
             .toInt() > 0;
}

}  // namespace

OpenMonthMoved::OpenMonthMoved(QDate month)
    : Error("Atvērtais mēnesis vairs nav " + MonthCaption(month) +
            ": cits lietotājs to tikko noslēdza vai nomainīja. Mēģiniet vēlreiz.") {}

CalculationHold::CalculationHold(QDate month, Beside beside) : month_(month) {
  // The other connections are seen as they were when the transaction first looked at them.
  Db().Commit();
  UnitOfWork start;
  const std::optional<QDate> open = HoldOpenMonth();
  if (!open) throw Error(kBeingClosed + kTryAgain);
  if (*open != month_) throw OpenMonthMoved(month_);
  // Another run shows its mark before it lets go of the row, so one that has begun is seen.
  if (beside == Beside::NoOtherRun && OthersCalculate()) throw Error(kBeingCalculated + kTryAgain);
  // A connection's own mark is not undone with its transaction, nor does it wait for a commit.
  SetCalculatingMark(month_.toString(Qt::ISODate));
  try {
    start.Commit();
  } catch (const Error&) {
    Unmark();
    throw;
  }
}

CalculationHold::~CalculationHold() { Unmark(); }

// A mark left behind only keeps closings away until this program leaves the database; without its
// connection the mark is gone already.
void CalculationHold::Unmark() noexcept {
  if (!Db().IsConnected()) return;
  try {
    SetCalculatingMark(QVariant());
  } catch (const Error&) {
  }
}

void CalculationHold::CheckMonth() const {
  if (Db().SelectValue("SELECT MEN_S FROM N_PRM").toDate() != month_) throw OpenMonthMoved(month_);
}

void CalculationHold::HoldMonth() const {
  const std::optional<QDate> open = HoldOpenMonth();
  if (!open) throw Error(kBeingClosed + kTryAgain);
  if (*open != month_) throw OpenMonthMoved(month_);
}

void HoldMonthForClosing(QDate month) {
  const std::optional<QDate> open = HoldOpenMonth();
  if (!open) throw Error(kBeingClosed);
  if (*open != month) {
    throw Error("Šo mēnesi (" + MonthCaption(month) + ") tikko noslēdza cits lietotājs.");
  }
  // No calculation can begin now, so one that has not shown its mark yet never will.
  if (OthersCalculate()) throw Error(kBeingCalculated + kTryAgain);
}

}  // namespace meldrux
