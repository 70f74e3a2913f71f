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

bool Close(const Closing& closing) {
  TDataUnitXE& data = DataUnitXE();
  // The month that the user agrees to close, and the calculation as he saw it, which decides what
  // is closed.
  const QDate month = data.Parameters().Date("MEN_S");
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
    HoldMonthForClosing(month);
    // Cancelled or calculated by another user since: a month is not closed without its pay.
    if (Db().SelectValue("SELECT APR_STATUS FROM N_PRM").toInt() != status) {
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

bool NoslVudu() {
  DataUnitXE().Parameters().Reopen();
  if (DataUnitXE().PrmTable.As<CalculationStatus>("APR_STATUS") ==
      CalculationStatus::PartlyCalculated) {
    return Close({.question = "Noslēgt algas aprēķinu?",
                  .warning = kCalculationWarning,
                  .procedure = "NOSL_APR"});
  }
  return Close({.question = "Noslēgt tekošo mēnesi?",
                .warning = "MĒNEŠA NOSLĒGŠANA! Lai turpinātu nospiediet Ok...",
                .procedure = "NOSL_VUDU",
                .afterwards = PrepareNewMonth});
}

bool NoslAvanss() {
  return Close({.question = "Noslēgt avansa aprēķinu?",
                .warning = "AVANSA APRĒĶINA NOSLĒGŠANA! Lai turpinātu nospiediet Ok...",
                .procedure = "NOSL_AVANSS"});
}

bool NoslStrpizm() {
  return Close({.question = "Noslēgt starpizmaksu aprēķinu?",
                .warning = kCalculationWarning,
                .procedure = "NOSL_STRPIZM"});
}

}  // namespace meldrux
