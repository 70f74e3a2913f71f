#include "app/ui/sys_con.h"

#include "app/data_service.h"
#include "app/month_change.h"
#include "app/ui/data_service_page.h"
#include "app/ui/display_style.h"
#include "app/ui/svg_picture.h"
#include "core/data_module.h"
#include "core/months.h"
#include "core/rights.h"
#include "platform/host/prompts.h"
#include "platform/host/secrets.h"
#include "platform/host/settings.h"
#include "platform/widgets/db_controls.h"

namespace meldrux {
namespace {

constexpr int kStaysOnTop = 3;
constexpr int kMailPasswordLength = 100;

constexpr struct {
  const char *box, *text, *setting, *section;
} kWindowsOnTop[] = {{"IzmCheckBox", "Izmaiņas", "IzmFormStyle", "Izm"},
                     {"AprCheckBox", "Aprēķinu lapiņa", "AprFormStyle", "Apr"},
                     {"ArhCheckBox", "Arhīvs", "ArhFormStyle", "Arhivs"},
                     {"KarteCheckBox", "Darbinieka kartiņa", "KarteFormStyle", "Klasif"},
                     {"FotoCheckBox", "Foto", "FotoFormStyle", "Klasif"}};

bool MaySave() { return HasRight(Right::SystemSettings, Access::Write); }

QGroupBox* WindowsOnTopGroup() {
  QBoxLayout* boxes = VBox({});
  for (const auto& window : kWindowsOnTop) {
    auto* box = Named<QCheckBox>(window.box, window.text);
    box->setChecked(RegReadInt(window.setting, window.section) == kStaysOnTop);
    boxes->addWidget(box);
  }
  return Group(" Vienmēr redzami logi ", boxes);
}

}  // namespace

TSysCon::TSysCon(QWidget* owner) : Dialog(owner, "SysCon", "Sistēmas iestādīšana") {
  Sist_iestPageControl =
      Renamed("Sist_iestPageControl", Tabs({{"Aprēķina dati", CalculationPage()},
                                            {"Datu serviss", DataServicePage(qN_PRM)},
                                            {"Konfigurācija", ConfigurationPage()},
                                            {"Konti", AccountsPage()},
                                            {"Panelis", DisplayPage()},
                                            {"E-pasts", MailPage()}}));
  int page = 0;
  for (const char* name : {"CurrentTabSheet", "DatServTabSheet", "KonfigTabSheet", "KontiTabSheet",
                           "DisplejsTabSheet", "PastsTabSheet"}) {
    Sist_iestPageControl->widget(page++)->setObjectName(name);
  }
  SetBody(Sist_iestPageControl, {.accept = {.name = "btSave",
                                            .text = "&Saglabāt",
                                            .hint = "Aizvērt dialogu un saglabāt izmaiņas"},
                                 .cancel = {.name = "btClose",
                                            .text = "&Aizvērt",
                                            .hint = "Aizvērt dialogu bez izmaiņu saglabāšanas"}});
}

QWidget* TSysCon::Switch(const QString& field, const QString& text) {
  return new DbCheckBox(qN_PRM, field, text);
}

QLayout* TSysCon::CalculationPage() {
  Tek_menStaticText->setAlignment(Qt::AlignCenter);
  Tek_menStaticText->setStyleSheet("font-weight: bold");
  Tek_menStaticText->setMinimumWidth(CharactersWide(this, 28));
  QLayout* month = HBox({Stretch(),
                         IconButton({.name = "PriorSpeedButton",
                                     .text = "Iepriekšējais mēnesis",
                                     .icon = "go-previous",
                                     .run = [this] { MovePendingMonth(-1); }}),
                         Tek_menStaticText,
                         IconButton({.name = "NextSpeedButton",
                                     .text = "Nākamais mēnesis",
                                     .icon = "go-next",
                                     .run = [this] { MovePendingMonth(1); }}),
                         Stretch()});
  return VBox({Group(" Tekošais aprēķina mēnesis ", month),
               new DbRadioGroup(
                   qN_PRM, "APMAKS_SV", " Svētku dienas ",
                   {{"Apmaksāt atsevišķi", 0}, {"Apmaksāt, samazinot algu", 1}, {"Neapmaksāt", 2}}),
               Switch("MIN_VUDU_FIX", "Minimālās algas pārbaude"),
               Switch("PROP_MIN", "Proporcionāls neapliekamais minimums"),
               Switch("ONLY_CUR_CALC", "Rādīt tikai tekošo mēnesi (aprēķins uz priekšu)"),
               new DbRadioGroup(qN_PRM, "ATVAL_APREKINS", "Atvaļinājuma aprēķins",
                                {{"aprēķināt % kā darbinieks iepriekš ir strādājis ", 0},
                                 {"aprēķins attiecināms uz darbinieka pamata struktūrvienību", 1}}),
               Stretch()});
}

QLayout* TSysCon::ConfigurationPage() {
  const auto numbering = [this](const char* on, const char* text, const char* next) {
    auto* number = new DbEdit(qN_PRM, next);
    number->SuggestLabel("Sākuma numurs");
    return std::vector<LayoutItem>{Switch(on, text), "Sākuma numurs:", number, Stretch()};
  };
  QLayout* others =
      VBox({Switch("ATSK_JOSLA", "Rādīt sānu joslu atskaitē"),
            Switch("CLEAR_FILTR", "Automātiski attīrīt filtra nosacījumus"),
            Switch("CLEAR_APGR", "Attīrīt apgrozījumu pie mēneša noslēgšanas"),
            Switch("AUTO_VAC_PERIOD", "Automātiska atvaļinājuma perioda noteikšana"), Stretch()});
  return VBox({HBox({WindowsOnTopGroup(), Grow(Group(" Citi parametri ", others))}),
               Group("Automātiska dokumentu numerācija",
                     Cells({numbering("AUTO_DOCNUMBER", "Rīkojumiem", "DOCNUMBER_START"),
                            numbering("AUTO_DOCNUMBER2", "Līgumiem", "DOCNUMBER_START2")})),
               Switch("LIET_SKAITS", "Neveikt lietotāju skaita pārbaudi"),
               Switch("IZVERSTA_TABELE", "Attēlot izvērstu tabeli"),
               Group("Web", Switch("WEB_ATVAL_DIENAS",
                                   "Rādīt uzkrātās atvaļinājuma dienas uz mēneša sākumu")),
               Stretch()});
}

QLayout* TSysCon::AccountsPage() {
  const auto account = [this](const QString& field) {
    auto* chooser = new DbLookup(qN_PRM, field, "SELECT ISN, KONTS FROM N_KONTI ORDER BY KONTS");
    chooser->AllowClearing();
    return Grow(chooser);
  };
  const auto posting = [&](const QString& text, const QString& prefix) {
    return std::vector<LayoutItem>{"<font color=navy>●</font> " + text, account(prefix + "_DEB"),
                                   account(prefix + "_KRED")};
  };
  return VBox({Cells({{{}, "Debets", "Kredīts"},
                      posting("Zoze", "ALG"),
                      posting("Ienākuma nodoklis", "IN"),
                      posting("Sociālais nodoklis", "SN"),
                      posting("Sociālais uzņēmuma", "UZN_SN")}),
               "* tikai priekš Hansa Office", Stretch()});
}

QLayout* TSysCon::DisplayPage() {
  RadioGroup1->SetIndex(RegValueExists(kDisplayStyleSetting)
                            ? RegReadInt(kDisplayStyleSetting)
                            : static_cast<int>(DisplayStyle::SystemWithPicture));
  auto* picture = new SvgPicture(kToolbarPicture);
  picture->setFixedHeight(fontMetrics().height() * 3);
  return VBox({RadioGroup1, picture, Stretch()});
}

QLayout* TSysCon::MailPage() {
  cmbAUTH_TYPE->addItems({"None ", "Default ", "SASL"});
  cmbUSE_TLS->addItems(
      {"Nav TLS atbalsta", "Izmantot ImplicitTLS", "Izmantot RequireTLS", "Izmantot ExplicitTLS"});
  mail_password_->setEchoMode(QLineEdit::Password);
  mail_password_->setMaxLength(kMailPasswordLength);
  auto* letter = new DbMemo(qN_ISI, "MAIL_TEXT");
  letter->setMaximumHeight(fontMetrics().height() * 5);
  const auto edit = [this](const char* field) { return new DbEdit(qN_ISI, field); };
  return Form({{"SMTP", edit("SMTP")},
               {"Ports", edit("SMTP_PORTS")},
               {"Lietotāja vārds", edit("USER_ID")},
               {"Lietotāja parole", mail_password_},
               {"Autentifikācijas tips", cmbAUTH_TYPE},
               {"Izmantot TLS", cmbUSE_TLS},
               {"Sūtītāja e-pasta adrese", edit("EMAIL_FROM")},
               {"Sūtītāja vārds", edit("NAME_FROM")},
               {"E-pasta tēma", edit("SUBJECT")},
               {"E-pasta teksts", letter},
               {"Pauze starp e-pastiem (sek)", edit("MAIL_PAUSE")}});
}

void TSysCon::OnShow() {
  AcceptButton()->setEnabled(MaySave());
  for (DataSet* row : {&qN_PRM, &qN_ISI}) {
    row->Reopen();
    row->Edit();
  }
  PendingMonth = MonthStart(qN_PRM.Date("MEN_S"));
  ShowCurrentMonth();
  ShowMailSettings();
  Sist_iestPageControl->setCurrentIndex(0);
}

void TSysCon::OnHide() {
  qN_PRM.Cancel();
  qN_ISI.Cancel();
}

bool TSysCon::OnAccept() {
  if (!MaySave()) return false;
  TakeMailSettings();
  const Answer change_month = PendingMonth == MonthStart(qN_PRM.Date("MEN_S"))
                                  ? Answer::No
                                  : Ask({"Vai tiešām vēlaties mainīt tekošo mēnesi?",
                                         PromptKind::Warning, Buttons::YesNoCancel});
  if (change_month == Answer::Cancel) return false;
  if (change_month == Answer::Yes) RequireSoleUser();

  // The month as these settings were read with it; a change of it is held and compared first, in
  // a transaction that sees the other users as they are now.
  const QDate shown_month = MonthStart(qN_PRM.Date("MEN_S"));
  if (change_month == Answer::Yes) Db().Commit();
  UnitOfWork work;
  if (change_month == Answer::Yes) HoldMonthStartedFor(shown_month);
  qN_PRM.Post();
  qN_ISI.Post();
  if (change_month == Answer::Yes) ChangeOpenMonth(PendingMonth, shown_month);
  work.Commit();

  StoreUserOptions();
  // All is saved by now, so the dialog closes whatever comes of this.
  Guarded([&] {
    DataUnitXE().N_ISI.Reopen();
    DataUnitXE().PrmTable.Reopen();
    if (change_month == Answer::Yes) RereadListedEmployees();
  });
  return true;
}

void TSysCon::MovePendingMonth(int months) {
  if (!HasRight(Right::MonthChange, Access::Write)) return;
  RequireSoleUser();
  PendingMonth = AddMonths(PendingMonth, months);
  ShowCurrentMonth();
}

void TSysCon::ShowCurrentMonth() {
  Tek_menStaticText->setText(MonthCaption(PendingMonth) + " gads");
}

void TSysCon::ShowMailSettings() {
  cmbAUTH_TYPE->setCurrentIndex(std::max(qN_ISI.Int("AUTH_TYPE"), 0));
  cmbUSE_TLS->setCurrentIndex(std::max(qN_ISI.Int("USE_TLS"), 0));

  const QString sealed = qN_ISI.Text("USER_PASSWORD");
  const std::optional<QString> password = OpenSecret(sealed);
  shown_mail_password_ = password.value_or(QString());
  mail_password_->setText(shown_mail_password_);
  mail_password_->setPlaceholderText(password || sealed.isEmpty() ? ""
                                                                  : "Saglabāta citā darbstacijā");
}

void TSysCon::TakeMailSettings() {
  qN_ISI.Set("AUTH_TYPE", cmbAUTH_TYPE->currentIndex());
  qN_ISI.Set("USE_TLS", cmbUSE_TLS->currentIndex());

  const QString password = mail_password_->text();
  if (password == shown_mail_password_) {
    qN_ISI.Set("USER_PASSWORD", qN_ISI.OldValue("USER_PASSWORD"));
  } else {
    qN_ISI.Set("USER_PASSWORD", password.isEmpty() ? Null() : QVariant(SealSecret(password)));
  }
}

void TSysCon::StoreUserOptions() const {
  for (const auto& window : kWindowsOnTop) {
    const bool on_top = findChild<QCheckBox*>(window.box)->isChecked();
    RegWriteInt(on_top ? kStaysOnTop : 0, window.setting, window.section);
  }
  RegWriteInt(RadioGroup1->Index(), kDisplayStyleSetting);
}

}  // namespace meldrux
