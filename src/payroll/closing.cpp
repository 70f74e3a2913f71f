#include "payroll/closing.h"

#include "core/calculation_state.h"
#include "core/data_module.h"
#include "core/month_hold.h"
#include "payroll/new_month.h"
#include "payroll/shared_rows.h"
#include "platform/host/progress.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

constexpr char kCalculationWarning[] = "APRĒĶINA NOSLĒGŠANA! Lai turpinātu nospiediet Ok...";

struct Closing {
  QString question;
  QString warning;
  QString procedure;
  std::function<void()> afterwards;
  // The month itself is closed, not only the calculation.
  bool closes_month = false;
};

// A month is archived with everyone's salary, for it is closed once only and what it lacks then is
// never paid. Its status may say calculated by whatever path: each working employee's own mark
// decides.
void RequireEveryonesSalary() {
  const Row month = Db().SelectOne(
      R"(
      SELECT p.APR_VEIDS,
             (SELECT COUNT(*) FROM N_KADRI k
              WHERE k.APR_STATUS >= 0 AND k.APR_STATUS NOT IN (:calculated, :closed)) WAITING,
             (SELECT COUNT(*) FROM N_KADRI k WHERE k.APR_STATUS >= 0) WORKING
      FROM N_PRM p)",
      {{"calculated", CalculationStatus::Calculated}, {"closed", CalculationStatus::Closed}});
  // An advance or an interim payment pays nobody's salary.
  const bool salary = month.As<CalculationKind>("APR_VEIDS") == CalculationKind::Salary;
  const int without = salary ? month.Int("WAITING") : month.Int("WORKING");
  if (salary && without == 0) return;
  throw Error(QString("Mēnesi nevar noslēgt: darbinieku skaits bez aprēķinātas algas – %1. "
                      "Aprēķiniet viņu algu un mēģiniet vēlreiz.")
                  .arg(without));
}

bool Close(const Closing& closing, const ShownCalculation& shown) {
  TDataUnitXE& data = DataUnitXE();
  // The calculation as the user saw it, which decides what is closed.
  const int status = data.Parameters().Int("APR_STATUS");
  if (!AskYesNo(closing.question)) return false;
  const Prompt warning{closing.warning, PromptKind::Warning, Buttons::OkCancel};
  if (Ask(warning) != Answer::Ok) return false;

  const ProgressScope progress;
  msg("saglabāju datus...");
  const bool closed = Guarded([&] {
    RefreshOpen({&data.Parameters(), &data.KadriQuery, &data.ArcTable, &data.ArcPrmTable});
    const ClosingMark mark;
    Db().Commit();
    UnitOfWork unit;
    // Cancelled, calculated or replaced by another user since: a month is not closed without its
    // pay.
    if (static_cast<int>(HoldMonthForClosing(shown)) != status) {
      throw Error(
          "Cits lietotājs tikko mainīja aprēķinu. Pārbaudiet to un mēģiniet noslēgt vēlreiz.");
    }
    if (closing.closes_month) RequireEveryonesSalary();
    Db().Call(closing.procedure);
    data.PrmTable.Reopen();
    msg("atjaunoju datus...");
    if (closing.afterwards) closing.afterwards();
    unit.Commit();
  });
  Guarded([&] {
    RefreshOpen({&data.PrmTable, &data.KadriQuery, &data.ArcTable, &data.ArcPrmTable});
  });
  if (closed) msg("viss Ok...");
  return closed;
}

}  // namespace

bool NoslVudu(const ShownCalculation& shown) {
  DataUnitXE().Parameters().Reopen();
  if (DataUnitXE().PrmTable.As<CalculationStatus>("APR_STATUS") ==
      CalculationStatus::PartlyCalculated) {
    return Close({.question = "Noslēgt algas aprēķinu?",
                  .warning = kCalculationWarning,
                  .procedure = "NOSL_APR"},
                 shown);
  }
  return Close({.question = "Noslēgt tekošo mēnesi?",
                .warning = "MĒNEŠA NOSLĒGŠANA! Lai turpinātu nospiediet Ok...",
                .procedure = "NOSL_VUDU",
                .afterwards = PrepareNewMonth,
                .closes_month = true},
               shown);
}

bool NoslAvanss(const ShownCalculation& shown) {
  return Close({.question = "Noslēgt avansa aprēķinu?",
                .warning = "AVANSA APRĒĶINA NOSLĒGŠANA! Lai turpinātu nospiediet Ok...",
                .procedure = "NOSL_AVANSS"},
               shown);
}

bool CloseShownCalculation(const ShownCalculation& shown) {
  switch (shown.kind) {
    case CalculationKind::Advance:
      return NoslAvanss(shown);
    case CalculationKind::Interim:
      return NoslStrpizm(shown);
    case CalculationKind::Salary:
      break;
  }
  return NoslVudu(shown);
}

bool NoslStrpizm(const ShownCalculation& shown) {
  return Close({.question = "Noslēgt starpizmaksu aprēķinu?",
                .warning = kCalculationWarning,
                .procedure = "NOSL_STRPIZM"},
               shown);
}

}  // namespace meldrux
