#include "payroll/closing.h"

#include "core/calculation_state.h"
#include "core/data_module.h"
#include "payroll/month_hold.h"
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
};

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
    Db().Commit();
    UnitOfWork unit;
    // Cancelled, calculated or replaced by another user since: a month is not closed without its
    // pay.
    if (static_cast<int>(HoldMonthForClosing(shown)) != status) {
      throw Error(
          "Cits lietotājs tikko mainīja aprēķinu. Pārbaudiet to un mēģiniet noslēgt vēlreiz.");
    }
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
                .afterwards = PrepareNewMonth},
               shown);
}

bool NoslAvanss(const ShownCalculation& shown) {
  return Close({.question = "Noslēgt avansa aprēķinu?",
                .warning = "AVANSA APRĒĶINA NOSLĒGŠANA! Lai turpinātu nospiediet Ok...",
                .procedure = "NOSL_AVANSS"},
               shown);
}

bool NoslStrpizm(const ShownCalculation& shown) {
  return Close({.question = "Noslēgt starpizmaksu aprēķinu?",
                .warning = kCalculationWarning,
                .procedure = "NOSL_STRPIZM"},
               shown);
}

}  // namespace meldrux
