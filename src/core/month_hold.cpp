#include "core/month_hold.h"

#include <optional>

#include "core/data_module.h"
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

// The calculation as the database holds it now, its row held by the present transaction until
// it ends; none while another holds it.
std::optional<StoredCalculation> HoldRow(int attempts) {
  for (int attempt = 1;; ++attempt) {
    try {
      const Row row =
          Db().SelectOne("SELECT MEN_S, APR_NR, APR_VEIDS, APR_STATUS FROM N_PRM WITH LOCK");
      return StoredCalculation{CalculationOf(row), row.As<CalculationStatus>("APR_STATUS")};
    } catch (const DbError& error) {
      if (error.Cause() != DbError::Kind::Conflict) throw;
      if (attempt >= attempts) return std::nullopt;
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

// The calculation, its row held, when nobody else calculates or closes the month.
StoredCalculation HoldFromOthers() {
  const std::optional<StoredCalculation> now = HoldRow(kAttempts);
  if (!now) throw Error(kBeingClosed + kTryAgain);
  if (OthersCalculate()) throw Error(kBeingCalculated + kTryAgain);
  return *now;
}

void HoldCalculationForChoice(const ShownCalculation& stored, bool another_calculation) {
  const StoredCalculation now = HoldFromOthers();
  Compare(stored, now.calculation);
  if (another_calculation && now.status != CalculationStatus::NotCalculated) {
    throw CalculationChanged();
  }
}

void HoldMonthForChange() { HoldFromOthers(); }

void HoldMonthForEdit() {
  if (!HoldRow(kAttempts)) throw Error(kBeingClosed + kTryAgain);
}

bool HoldMonthIfFree() {
  // One attempt: a hold that was let go of while this one waited still leaves a conflict, and the
  // status is then written by whoever held the row.
  if (!HoldRow(1)) return false;
  // A run shows its mark while it holds the row, so with the row held none can begin unseen.
  return !OthersCalculate();
}

CalculationHold::CalculationHold(const ShownCalculation& shown, Beside beside) : shown_(shown) {
  // The other connections are seen as they were when the transaction first looked at them.
  Db().Commit();
  UnitOfWork start;
  const std::optional<StoredCalculation> stored = HoldRow(kAttempts);
  if (!stored) throw Error(kBeingClosed + kTryAgain);
  Compare(shown_, stored->calculation);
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
  const std::optional<StoredCalculation> stored = HoldRow(kAttempts);
  if (!stored) throw Error(kBeingClosed + kTryAgain);
  Compare(shown_, stored->calculation);
  return stored->status;
}

CalculationStatus HoldMonthForClosing(const ShownCalculation& shown) {
  const std::optional<StoredCalculation> stored = HoldRow(kAttempts);
  if (!stored) throw Error(kBeingClosed);
  if (stored->calculation.month != shown.month) {
    throw Error("Šo mēnesi (" + MonthCaption(shown.month) + ") tikko noslēdza cits lietotājs.");
  }
  if (stored->calculation != shown) throw CalculationChanged();
  // No calculation can begin now, so one that has not shown its mark yet never will.
  if (OthersCalculate()) throw Error(kBeingCalculated + kTryAgain);
  return stored->status;
}

}  // namespace meldrux
