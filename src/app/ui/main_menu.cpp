#include "app/ui/main_menu.h"

#include <QCoreApplication>
#include <QFile>

#include "app/ui/backup_form.h"
#include "app/ui/calendar_form.h"
#include "app/ui/missing_reports.h"
#include "app/ui/sys_con.h"
#include "app/ui/sys_log.h"
#include "app/ui/user_form.h"
#include "app/ui/user_rights_form.h"
#include "bank/ui/launchers.h"
#include "core/data_module.h"
#include "core/ui/process_form.h"
#include "events/ui/launchers.h"
#include "import/ui/launchers.h"
#include "payroll/ui/launchers.h"
#include "personnel/ui/launchers.h"
#include "registers/ui/launchers.h"
#include "reports/postings/ui/launchers.h"
#include "reports/revenue/ui/launchers.h"
#include "reports/state/ui/launchers.h"
#include "reports/surveys/ui/launchers.h"
#include "reports/wagetax/ui/launchers.h"
#include "reports/worktime/ui/launchers.h"
#include "userreports/ui/launchers.h"

namespace meldrux {
namespace {

const MenuItem kSeparator;
constexpr std::nullopt_t kEveryone = std::nullopt;

auto Modal(auto launcher) {
  return [launcher](QWidget* owner) { launcher(owner)->ShowModal(); };
}

// For a window that is to start afresh at every opening.
auto ModalOnce(auto launcher) {
  return [launcher](QWidget* owner) {
    const std::unique_ptr<Window> window(launcher(owner));
    window->ShowModal();
  };
}

auto Modeless(auto launcher) {
  return [launcher](QWidget* owner) { launcher(owner)->Show(); };
}

MenuItem Menu(const QString& caption, std::vector<MenuItem> items) {
  return {.caption = caption, .items = std::move(items)};
}

void ChangeOwnPassword(QWidget* owner) {
  if (DataUnitXE().UserIsn == 0) return;
  TUserForm* form = CheckUserForm(owner, /*own_password=*/true);
  form->EditUserIsn = DataUnitXE().UserIsn;
  form->ShowModal();
}

// clang-format off
MenuItem Classifiers() {
  return Menu("Klasifikatori", {
      {"Struktūrvienības / Nodaļas", "MMStruktVienCl", Right::Units, ModalOnce(CheckStrvForm)},
      {"Amati", "MMAmatiCl", Right::Positions, Modal(CheckAmatsForm)},
      {"Specialitātes", "MMSpecCl", Right::Specialities, Modal(CheckSpecForm)},
      kSeparator,
      {"Izglītības", "MMIzgltbasCl", Right::Education, Modal(CheckIzglForm)},
      {"Tautības", "MMTautbasCl", Right::Nationalities, Modal(CheckTautibasForm)},
      {"Pilsonības", "MMPilsonibasCl", Right::Citizenships, Modal(CheckPilsForm)},
      kSeparator,
      {"Maksājumu veidi", "MMMaksVeidiCl", Right::PaymentKinds, Modal(CheckMaksveiForm)},
      {"Ieturējumu veidi", "MMIeturIevCl", Right::DeductionKinds, Modal(CheckIetveiForm)},
      kSeparator,
      {"Darba grafiki", "MMDarbGrafCl", Right::Schedules, Modal(CheckDgrForm)},
      {"Svētku dienas", "MMSvtkDienasCl", Right::Holidays, Modal(CheckSvetkiForm)},
      {"Gabaldarbs", "MMGabaldarbsCl", Right::Piecework, Modal(CheckGabdarForm)},
      kSeparator,
      {"Bankas", "MMBankasCl", Right::Banks, Modal(CheckBankForm)},
      {"Darba vadītāji", "MMDarbVaditaiCl", Right::Supervisors, Modal(CheckSupervisorForm)},
  });
}

MenuItem Norms() {
  return Menu("Normatīvi", {
      {"Uzņēmuma dati", "MMUznemDatiCl", Right::Company, Modal(CheckParametriForm)},
      {"Konti", "MMKontiCl", Right::Accounts, Modal(CheckKontiForm)},
      {"Dokumentu veidi", "Dokumentuveidi1Click", Right::DocumentKinds, Modal(CheckDokVeidsForm)},
      {"Dokumentu formas", "MMDokFormasCl", Right::DocumentTemplates, Modal(CheckPaveleForm)},
      {"Ienākumu veidi", "Ienkumuveidi1Click", Right::IncomeKinds, Modal(CheckIenVeidsForm)},
  });
}

MenuItem DataMenu() {
  return Menu("&Dati", {
      Classifiers(),
      Norms(),
      kSeparator,
      {"Mēnešu procenti/summas", "MMArhvs1Cl", Right::MonthRates, Modal(CheckArhMenForm)},
      {"Dokumenti", "MMDokumenti1Cl", Right::Documents, Modal(CheckDokForm)},
      EmployeesCommand(),
      {"Ātrais ievads", "MMAtraisIevCl", Right::QuickEntry, Modal(CheckAtrIevadsForm)},
      kSeparator,
      {"Beigt darbu", "IzietSpBtClick", kEveryone, &QWidget::close, Qt::CTRL | Qt::Key_Q},
  });
}

MenuItem MainReports() {
  return Menu("Galvenās", {
      {"Avansa saraksts", "MMAvSarCl", Right::AdvanceList, CheckAvansaSarakstsForm},
      {"Izmaksu saraksts", "MMIzmSarCl", Right::PaymentList, CheckIzmSararaksts},
      {"Aprēķinu lapiņas", "MMAprLapCl", Right::Payslips, CheckArhLapinasForm},
      {"Aprēķina pārskats", "MMAprParskCl", Right::CalculationOverview, CheckArcCalculationForm},
      {"Saraksts pārskaitījumam bankai", "MMSarParskBankaiCl", Right::BankList, Modal(CheckArhBankSarForm)},
      {"Maksājumu / ieturējumu kopsavilkums", "MMMaksIeturKopSavCl", Right::PaymentsSummary, CheckArhMaksIeturKopsForm},
      {"Virsstundu atskaites", "Virsstunduatskaites1Click", Right::OvertimeReports, Modal(CheckVirsstunduAtsk)},
      {"Slimības lapu atskaites", "Slimbaslapuatskaites1Click", Right::SickLeaveReports, Modal(CheckSlimLapuAtsk)},
      kSeparator,
      {"Bilance", "MMBilanceCl", Right::Balance, CheckArhBilanceForm},
      kSeparator,
      {"Ziņojums par sociālo nodokli", "MMZinSocNodCl", Right::ContributionsReport, Modal(CheckArhSocNodForm)},
      {"Pārskats par nerezidenta ienākumiem", "MMForeignReportCl", Right::NonResidentReport, Modal(CheckForeignReport)},
      kSeparator,
      {"Gabaldarbi", "MMGabDrCl", Right::PieceworkReport, CheckGabD_and_StrvForm},
      {"Akts par gabaldarbu izpildi", "MMAktsGabDrIzpCl", Right::PieceworkAct, CheckArhDarbaIzpildeForm},
      {"Izmaksas pa struktūrvienībām", "Izmaksaspastruktrvienbm1Click", Right::PaymentsByUnit, CheckIzmPaStrv},
      {"Brīdinājumu kopsavilkums", "Brdinjumukopsavilkums1Click", Right::WarningsSummary, Modal(CheckKluduSaraksts)},
      {"Darba devēja paziņojums par algas nodokli", "Darbadevjapaziojumsparalgasnodokli1Click", Right::WageTaxNotice, Modal(CheckFirmasIenNodForm)},
      {"Pārskats par ienākuma nodokļa summām", "Prskatsparienkumanodokasummm1Click", Right::IncomeTaxByTerritory, Modal(CheckIenNodTerKodsForm)},
      {"Ceturkšņa pārskats par darbu", "Ceturkaprskatspardarbu1Click", Right::QuarterlyLabourSurvey, Modal(CheckParskParDarbuForm)},
      {"Pārskats par darba samaksas struktūru", "Prskatspardarbasamaksasstruktru2Click", Right::PayStructureSurvey, Modal(CheckParskDarbs5Form)},
  });
}

MenuItem Statements() {
  return Menu("Izziņas", {
      {"Personīgās izziņas", "MMPersZinCl", Right::PersonalStatements, CheckPersKontsForm},
      kSeparator,
      {"Darbinieku saraksts", "MMDarSarCl", Right::EmployeeListReport, Modal(CheckDarSarForm)},
      {"Ziņas par darba ņēmēju kustību", "MMZinasCl", Right::EmployeeNotices, Modal(CheckZinasForm)},
      {"Darba laika uzskaites tabula", "MMDarbLaikUzkTabCl", Right::WorkTimeTable, Modal(CheckArhGrafiksForm)},
      {"Dokumentu kopsavilkums", "MMDokKopCl", Right::DocumentsSummary, DokKopReport_Load},
      {"Neizmantotie atvaļinājumi", "MMNeIzmAtvCl", Right::UnusedVacations, Modal(VacationReport_Load)},
      {"Pārskats par automobiļu izmantošanu personīgām vajadzībām", "Prskatsparautomobiuizmantoanupersongmvajadzbm1Click", Right::CompanyCarReport, Modal(CheckDienAutoVeid)},
  });
}

MenuItem ReportsMenu() {
  return Menu("&Atskaites", {
      MainReports(),
      Statements(),
      kSeparator,
      {"Brīvas atskaites", "MMFreeReportsCl", Right::UserReports, OpenFreeReports},
  });
}

MenuItem ServiceMenu() {
  return Menu("&Serviss", {
      {"Kalendārs", "MMKalendrsCl", kEveryone, Modal(CheckKalendarsForm)},
      {"Procesa logs", "MMProcLogsCl", kEveryone, Modeless(CheckProcessForm)},
      {"Paroles maiņa", "MMParolMainjaCl", Right::PasswordChange, ChangeOwnPassword},
      {"Sistēmas protokols", "Sistmasprotokols1Click", kEveryone, Modeless(SingleWindow<TSysLog>)},
      kSeparator,
      {"Sistēmas iestādīšana", "MMSisIestCl", Right::SystemSettings, Modal(SingleWindow<TSysCon>)},
      {"Kontēšanas parametri", "MMKontesParamCl", Right::PostingRules, Modal(CheckKontesanaForm)},
      {"Lietotāju tiesības", "MMLietTiesibasCl", Right::UserRights, Modal(CreateLietotajuTiesibas)},
      {"Datu arhivēšana", "MMDatArhCl", kEveryone, Modal(CheckDatuArhForm)},
      kSeparator,
      {"Datu eksports", "MMDatExportsCl", Right::DataExport, Modal(CheckExportForm)},
      {"Datu imports", "MMDatImportsCl", Right::DataImport, Modal(CheckImportForm)},
  });
}

MenuItem HelpMenu() {
  return Menu("&Palīgs", {
      {.caption = "Saturs", .name = "MMSatursCl", .launch = ShowHelp, .hidden = true},
      {.caption = "Indekss", .name = "MMIndeksCl", .launch = ShowHelp, .hidden = true},
  });
}
// clang-format on

}  // namespace

std::vector<MenuItem> MainMenu() { return {DataMenu(), ReportsMenu(), ServiceMenu(), HelpMenu()}; }

MenuItem EmployeesCommand() {
  return {"Darbinieki", "DarbinkiSpBtClick", Right::Employees, Modeless(CheckKadriForm)};
}

MenuItem CalculationCommand() {
  return {"Aprēķins", "AprSpBtClick", Right::Calculation, Modal(CheckAprekinsForm)};
}

// The help file does not come with the program; an administrator may put one beside it.
void ShowHelp(QWidget*) {
  const QString file = QCoreApplication::applicationDirPath() + "/Vodu.rir";
  if (!QFile::exists(file) || !OpenInDesktop(file)) ShowNotIncluded("Palīgs");
}

}  // namespace meldrux
