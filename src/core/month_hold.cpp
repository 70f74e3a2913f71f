#include "core/month_hold.h"

#include "core/data_module.h"
#include "core/months.h"
#include "platform/db/database.h"

namespace meldrux {
namespace {

// The names of the marks that a calculating and a closing connection carry; a calculation's value
// is the month.
constexpr char kCalculatingMark[] = "CALCULATION_OF_MONTH";
constexpr char kClosingMark[] = "CLOSING_OF_MONTH";

// Another user's run, entry or refresh holds the row for a moment, and one that has just let go of
// it leaves a conflict behind: each attempt waits for the lock's timeout, and only a closing's
// mark ends the waiting early.
constexpr int kAttempts = 10;

const QString kBeingClosed = "Mēnesi pašlaik noslēdz cits lietotājs.";
const QString kBeingChanged = "Mēneša datus pašlaik maina cits lietotājs.";
const QString kBeingCalculated = "Mēnesi pašlaik aprēķina cits lietotājs.";
const QString kTryAgain = " Mēģiniet vēlreiz, kad viņš būs beidzis.";

ShownCalculation CalculationOf(const Row& parameters) {
  return {.month = parameters.Date("MEN_S"),
          .number = parameters.Int("APR_NR"),
          .kind = parameters.As<CalculationKind>("APR_VEIDS")};
}

// What the database holds now, next to what was shown.
void Compare(const ShownCalculation& shown, const ShownCalculation& stored) {
  if (stored.month != shown.month) throw OpenMonthMoved(shown.month);
  if (stored != shown) throw CalculationChanged();
}

struct StoredCalculation {
  ShownCalculation calculation;
  CalculationStatus status = CalculationStatus::NotCalculated;
};

void SetMark(const char* name, const QVariant& value) {
  Db().SelectValue("SELECT RDB$SET_CONTEXT('USER_SESSION', :name, :value) FROM RDB$DATABASE",
                   {{"name", name}, {"value", value}});
}

void SetCalculatingMark(const QVariant& month) { SetMark(kCalculatingMark, month); }

// Other connections that carry the mark, as this transaction first saw them: a run shows its mark
// before it lets go of the row, so one that held the row before this transaction took it is seen.
bool OthersCarry(const char* mark) {
  return Db().SelectValue(R"(
                 SELECT COUNT(*) FROM MON$CONTEXT_VARIABLES
                 WHERE MON$VARIABLE_NAME = :name AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION)",
                          {{"name", mark}})
             .toInt() > 0;
}

bool OthersCalculate() { return OthersCarry(kCalculatingMark); }

// Whether another connection carries a closing's mark now. Looked at in a transaction of its own,
// so that the present one goes on seeing the other connections as it first saw them.
bool OthersCloseNow() {
  return Db().SelectValue(QString(R"(
                 EXECUTE BLOCK RETURNS (CLOSING INTEGER) AS
                 BEGIN
                   IN AUTONOMOUS TRANSACTION DO
                     SELECT COUNT(*) FROM MON$CONTEXT_VARIABLES
                     WHERE MON$VARIABLE_NAME = '%1' AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION
                     INTO :CLOSING;
                   SUSPEND;
                 END)")
                              .arg(kClosingMark))
             .toInt() > 0;
}

// The calculation as the database holds it now, its row held by the present transaction until it
// ends. Throws an Error for the user while another user closes the month, or holds the row for
// longer than every attempt.
StoredCalculation HoldRow(const QString& try_again = {}) {
  for (int attempt = 1;; ++attempt) {
    try {
      const Row row =
          Db().SelectOne("SELECT MEN_S, APR_NR, APR_VEIDS, APR_STATUS FROM N_PRM WITH LOCK");
      return StoredCalculation{CalculationOf(row), row.As<CalculationStatus>("APR_STATUS")};
    } catch (const DbError& error) {
      if (error.Cause() != DbError::Kind::Conflict) throw;
      if (OthersCloseNow()) throw Error(kBeingClosed + try_again);
      if (attempt >= kAttempts) throw Error(kBeingChanged + try_again);
    }
  }
}

}  // namespace

ShownCalculation ShownCalculation::AsShown() {
  DataSet& parameters = DataUnitXE().Parameters();
  return {.month = parameters.Date("MEN_S"),
          .number = parameters.Int("APR_NR"),
          .kind = parameters.As<CalculationKind>("APR_VEIDS")};
}

OpenMonthMoved::OpenMonthMoved(QDate month)
    : Error("Atvērtais mēnesis vairs nav " + MonthCaption(month) +
            ": cits lietotājs to tikko noslēdza vai nomainīja. Mēģiniet vēlreiz.") {}

CalculationChanged::CalculationChanged()
    : Error(
          "Cits lietotājs tikko noslēdza vai mainīja aprēķinu. Tagad redzams aprēķins, kāds tas "
          "ir; pārbaudiet to un mēģiniet vēlreiz.") {}

HeldByOtherRun::HeldByOtherRun() : Error("viņu pašlaik aprēķina cits lietotājs.") {}

MonthClosedForEntry::MonthClosedForEntry(QDate entered_for, QDate open_month)
    : Error("Cits lietotājs tikko noslēdza mēnesi " + MonthCaption(entered_for) +
            ", tāpēc nekas netika saglabāts. To var ievadīt tagad atvērtajā mēnesī " +
            MonthCaption(open_month) + ".") {}

ClosingMark::ClosingMark() { SetMark(kClosingMark, 1); }

ClosingMark::~ClosingMark() {
  if (!Db().IsConnected()) return;
  try {
    SetMark(kClosingMark, QVariant());
  } catch (const Error&) {
  }
}

// The calculation, its row held, when nobody else calculates or closes the month.
StoredCalculation HoldFromOthers() {
  const StoredCalculation now = HoldRow(kTryAgain);
  if (OthersCalculate()) throw Error(kBeingCalculated + kTryAgain);
  return now;
}

void HoldCalculationForChoice(const ShownCalculation& stored, bool another_calculation) {
  const StoredCalculation now = HoldFromOthers();
  Compare(stored, now.calculation);
  if (another_calculation && now.status != CalculationStatus::NotCalculated) {
    throw CalculationChanged();
  }
}

void HoldMonthForChange() { HoldFromOthers(); }

void HoldMonthForEdit() { HoldRow(kTryAgain); }

QDate HoldMonthForEntry(QDate entered_for) {
  const QDate open_month = HoldRow(kTryAgain).calculation.month;
  if (open_month != entered_for) throw MonthClosedForEntry(entered_for, open_month);
  return open_month;
}

bool HoldMonthIfFree() {
  // One attempt: a hold that was let go of while this one waited still leaves a conflict, and the
  // status is then written by whoever held the row.
  try {
    Db().SelectOne("SELECT MEN_S FROM N_PRM WITH LOCK");
  } catch (const DbError& error) {
    if (error.Cause() != DbError::Kind::Conflict) throw;
    return false;
  }
  // A run shows its mark while it holds the row, so with the row held none can begin unseen.
  return !OthersCalculate();
}

CalculationHold::CalculationHold(const ShownCalculation& shown, Beside beside) : shown_(shown) {
  // The other connections are seen as they were when the transaction first looked at them.
  Db().Commit();
  UnitOfWork start;
  const StoredCalculation stored = HoldRow(kTryAgain);
  Compare(shown_, stored.calculation);
  // Another run shows its mark before it lets go of the row, so one that has begun is seen.
  if (beside == Beside::NoOtherRun && OthersCalculate()) throw Error(kBeingCalculated + kTryAgain);
  // A connection's own mark is not undone with its transaction, nor does it wait for a commit.
  SetCalculatingMark(shown_.month.toString(Qt::ISODate));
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
  Compare(shown_, CalculationOf(Db().SelectOne("SELECT MEN_S, APR_NR, APR_VEIDS FROM N_PRM")));
}

CalculationStatus CalculationHold::HoldMonth() const {
  const StoredCalculation stored = HoldRow(kTryAgain);
  Compare(shown_, stored.calculation);
  return stored.status;
}

CalculationStatus HoldMonthForClosing(const ShownCalculation& shown) {
  const StoredCalculation stored = HoldRow();
  if (stored.calculation.month != shown.month) {
    throw Error("Šo mēnesi (" + MonthCaption(shown.month) + ") tikko noslēdza cits lietotājs.");
  }
  if (stored.calculation != shown) throw CalculationChanged();
  // No calculation can begin now, so one that has not shown its mark yet never will.
  if (OthersCalculate()) throw Error(kBeingCalculated + kTryAgain);
  return stored.status;
}

}  // namespace meldrux
