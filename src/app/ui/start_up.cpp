#include "app/ui/start_up.h"

#include <QApplication>
#include <QScopeGuard>

#include "app/backup.h"
#include "app/database_list.h"
#include "app/seeding.h"
#include "app/ui/display_style.h"
#include "app/ui/main_form.h"
#include "app/ui/password_form.h"
#include "app/ui/start_form.h"
#include "app/ui/svg_picture.h"
#include "core/data_module.h"
#include "platform/formats/workbook.h"
#include "platform/host/settings.h"

namespace meldrux {
namespace {

bool LogInBehindSplash() {
  TStartForm* splash = CheckStartForm(nullptr);
  const auto remove_splash = qScopeGuard([splash] { delete splash; });
  splash->ShowAtOnce();
  EnsureDatabaseListed();

  TPasswordForm* login = CheckPasswordForm(nullptr);
  if (!login->LogIn()) return false;

  TDataUnitXE& module = DataUnitXE();
  module.DbTitle = login->ChosenDbName;
  if (!module.SetDatabaseNameXE(ListedDatabasePath(module.DbTitle))) return false;
  RegWriteString(login->TypedUserName(), "user_name");
  LoadUserRights(module.UserName);
  return true;
}

}  // namespace

TMainForm* StartProgram() {
  RequireReadableSettings();
  QApplication::setWindowIcon(QIcon(kProgramIcon));
  QApplication::setDesktopFileName("meldrux");
  ApplyDisplayStyle(ChosenDisplayStyle().value_or(DisplayStyle::Own));
  MigrateDbRegistryList();
  RemoveAbandonedBackups();
  RemoveAbandonedWorkbooks();
  if (!LogInBehindSplash()) return nullptr;

  auto* main_form = SingleWindow<TMainForm>(nullptr);
  main_form->RefreshStatusBar();
  main_form->show();
  // The user can still work, and mend the data that a step stumbled over.
  Guarded(parbaudSakIer);
  main_form->RefreshStatusBar();
  return main_form;
}

int RunProgram() {
  TDataUnitXE data_module;
  const bool ended_well = Guarded([] {
    const TMainForm* main_form = StartProgram();
    if (!main_form) return;
    QObject::connect(main_form, &TMainForm::Closed, [] { QApplication::exit(); });
    QApplication::exec();
  });
  DestroyWindows();
  return ended_well ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace meldrux
