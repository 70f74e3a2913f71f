#include "app/ui/data_service_page.h"

#include <QCoreApplication>

#include "app/data_service.h"
#include "app/ui/password_form.h"
#include "core/rights.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

const Prompt kAskToCheck = {"Veikt pārbaudi?", PromptKind::Question, Buttons::YesNo};
const Prompt kAskToFill = {"Veikt automātisku datu aizpildīšanu?", PromptKind::Warning,
                           Buttons::YesNo};

void ReconnectOrEnd() {
  if (!Guarded(ReconnectDatabase)) QCoreApplication::exit(EXIT_FAILURE);
}

void Clean(const Record& parameters) {
  if (!HasRight(Right::DatabaseCleanUp)) return;
  if (!AskYesNo("Veikt datu attīrīšanu?", PromptKind::Warning)) return;
  if (parameters.Flag("ISPASSWORD") && !CheckPasswordForm(nullptr)->ConfirmUser()) return;
  const Prompt last_warning = {"DATU DZĒŠANA !!!! Lai turpinātu nospiediet Ok...",
                               PromptKind::Warning, Buttons::OkCancel};
  if (Ask(last_warning) != Answer::Ok) return;
  CleanDatabase();
  ReconnectOrEnd();
}

void Doctor() {
  if (!HasRight(Right::DataDoctor) || !AskYesNo("Veikt datu dakterēšanu?")) return;
  DoctorDatabase();
  RereadListedEmployees();
  ReconnectOrEnd();
}

// These rewrite every employee and the archive, so they are for those who may save the settings.
bool MayRewrite() { return HasRight(Right::SystemSettings, Access::Write); }

QPushButton* Rewriting(const QString& name, const QString& text, const Prompt& question,
                       const std::function<void()>& rewrite) {
  return Button({.name = name, .text = text, .run = [=] {
                   if (!MayRewrite() || Ask(question) != Answer::Yes) return;
                   rewrite();
                   RereadListedEmployees();
                 }});
}

void GivePaidDays() {
  if (!MayRewrite()) return;
  // It rewrites every closed month at once, and nothing brings the old days back.
  if (!AskYesNo("Visos noslēgtajos mēnešos apmaksātās dienas kļūs vienādas ar nostrādātajām "
                "dienām. To nevarēs atsaukt. Vai turpināt?",
                PromptKind::Warning)) {
    return;
  }
  FillPaidDays();
  ShowMessage("Viss kārtībā.");
}

}  // namespace

QLayout* DataServicePage(const Record& parameters) {
  QGroupBox* upkeep =
      Group("Datu bāze", VBox({Button({.name = "btAttirisana",
                                       .text = "&Datu bāzes attīrīšana",
                                       .icon = "edit-clear-all",
                                       .run = [&parameters] { Clean(parameters); }}),
                               Button({.name = "btDatuDakteris",
                                       .text = "&Datu dakteris",
                                       .icon = "tools-wizard",
                                       .run = Doctor}),
                               Button({.name = "btApmaksDienas",
                                       .text = "Piešķirt apmaksātās dienas",
                                       .icon = "view-calendar-day",
                                       .run = GivePaidDays}),
                               Stretch()}));
  QGroupBox* checks = Group(
      " Datu pārbaude ",
      VBox({Rewriting("btNamesCheck", "Vārdi, uzvārdi", kAskToCheck, CheckEmployeeNames),
            Rewriting("btAtvieglCheck", "Atvieglojumi", kAskToCheck,
                      [&parameters] { CheckReliefs(parameters.Date("MEN_S")); }),
            Rewriting("btGram_iesn", "Grāmatiņas iesniegšana", kAskToFill, FillTaxBookletDates),
            Rewriting("btSoc_uzn", "Uzņēmuma soc.nodoklis", kAskToFill,
                      [&parameters] { FillEmployerContributions(parameters.Date("MEN_S")); })}));
  return VBox({HBox({Grow(upkeep), Grow(checks)}), Stretch()});
}

}  // namespace meldrux
