#include "payroll/ui/archive_card.h"

#include <QMenu>

#include "core/confirmations.h"
#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/month_hold.h"
#include "core/months.h"
#include "core/rights.h"
#include "core/worktime/employee_work_time.h"
#include "events/event_rules.h"
#include "payroll/closed_months.h"
#include "payroll/pay_lines.h"
#include "payroll/ui/archive_window.h"
#include "personnel/ui/launchers.h"
#include "personnel/ui/record_toolbar.h"
#include "platform/db/database.h"
#include "platform/host/prompts.h"
#include "platform/widgets/db_rich_edit.h"

namespace meldrux {
namespace {

constexpr int kRoyaltyContract = 2;

DataSet& Archived() { return DataUnitXE().ArcTable; }

QString Letters() { return GetRightsString(Right::Archive); }

void EditRow() {
  if (!Archived().IsEditing()) Archived().Edit();
}

// Of the four, an employee is one at most.
struct SocialStatus {
  const char* field;
  const char* off;  // "0" goes into a number as 0.
};
constexpr SocialStatus kInvalid{"INVALIDS", "0"};
constexpr SocialStatus kPensioner{"PENSIONARS", "F"};
constexpr SocialStatus kServicePensioner{"PENSIONARS_IZD", "F"};
constexpr SocialStatus kInvalid3{"INVALIDS3", "0"};

}  // namespace

TArhKarteForm::TArhKarteForm(TArhForm* archive)
    : Window(archive, "ArhKarteForm", "Arhīva kartīte"),
      TabeleP(new MonthGrid(SheetUse::Archived)),
      archive_(archive) {
  QTabWidget* pages = Tabs({{"Personīgas ziņas", PersonalPage()},
                            {"Darbinieka dati", EmploymentPage()},
                            {"Aprēķina dati", FiguresPage()},
                            {"Tabeles dati", TimeSheetPage()}});
  pages->setObjectName("ArhKartePages");
  SetContent(this, pages);
  On(&Archived(), &DataSet::CurrentChanged, this, [this] { FollowRow(); });
  On(&Archived(), &DataSet::ValueChanged, this, [this] {
    norm_->setVisible(Archived().Int("AGREEMENT_TYPE") == kRoyaltyContract);
    m_pSBtnSupervisor->setEnabled(Archived().Int("ISSUPERVISOR") != 0);
  });
  RememberPlacement(Placement::Position);
}

DbEdit* TArhKarteForm::Edit(const QString& field, int characters) {
  auto* edit = new DbEdit(Archived(), field);
  edit->setObjectName(field);
  if (characters > 0) edit->SetWidth(characters);
  return edit;
}

DbLookup* TArhKarteForm::Lookup(const QString& field, const QString& sql) {
  auto* lookup = new DbLookup(Archived(), field, sql);
  lookup->setObjectName(field);
  lookups_.push_back(lookup);
  return lookup;
}

QLayout* TArhKarteForm::Cleared(DbLookup* lookup, const QString& hint, const QVariant& none) {
  QToolButton* clear = IconButton({.name = lookup->objectName() + "Clear",
                                   .icon = "edit-clear",
                                   .hint = hint,
                                   .run = [field = lookup->Field(), none] {
                                     EditRow();
                                     Archived().Set(field, none);
                                   }});
  if (lookup->Field() == "ISSUPERVISOR") m_pSBtnSupervisor = clear;
  return HBox({Grow(lookup), clear});
}

DbCheckBox* TArhKarteForm::Box(const QString& field, const QString& text) {
  auto* box = new DbCheckBox(Archived(), field, text);
  box->setObjectName(field);
  return box;
}

QWidget* TArhKarteForm::PersonalPage() {
  auto* notes = new DbRichEdit(Archived(), "PIEZIMES");
  notes->setObjectName("PIEZIMES");
  auto* family = new DbComboBox(Archived(), "GIM_STAV",
                                {{"precejies (-usies)", 1},
                                 {"šķīries (-usies)", 2},
                                 {"neprecejies (-usies)", 3},
                                 {"atraitnis (-e)", 4}});
  family->setObjectName("GIM_STAV");
  const auto address = [this](const QString& title, const QString& prefix) {
    return Group(title, Form({{"Iela", Edit(prefix + "STREET")},
                              {"Pilsēta, apdzīvota vieta", Edit(prefix + "CITY")},
                              {"Indekss", Edit(prefix + "INDEX", 10)}}));
  };
  constexpr char kClear[] = "Nodzēst vērtību";
  QWidget* related =
      Group(" Saistītie dati ",
            Form({{"Specialitāte",
                   Cleared(Lookup("ISSPEC", "SELECT ISN, SPEC_NOS FROM N_SPEC ORDER BY SPEC_NOS"),
                           kClear, Null())},
                  {"Pilsonība",
                   Cleared(Lookup("ISPILS", "SELECT ISN, PILS_NOS FROM N_PILS ORDER BY PILS_NOS"),
                           kClear, Null())},
                  {"Izglītība",
                   Cleared(Lookup("ISIZGL", "SELECT ISN, IZGL_NOS FROM N_IZGL ORDER BY IZGL_NOS"),
                           kClear, Null())}}));
  QWidget* passport = Group(" Pases dati ", Form({{"Serija", Edit("PAS_SER", 10)},
                                                  {"Nr.", Edit("PAS_NR", 12)},
                                                  {"Izdeva", Edit("PAS_IZD")},
                                                  {"Izdošanas datums", Edit("PAS_DAT")},
                                                  {"Derīga līdz", Edit("PAS_DER")}}));
  QWidget* page = new QWidget;
  SetContent(
      page,
      HBox({Grow(VBox({Form({{"Tālrunis", Edit("TELEFONS", 16)}}),
                       address(" Faktiskā adrese ", "FAKT_ADR_"),
                       address(" Pieraksta adrese ", "ADR_"), "Piezīmes", Grow(notes)})),
            Grow(VBox({passport, Group(" Ģimenes stāvoklis ", family), related, Stretch()}))}));
  return page;
}

QWidget* TArhKarteForm::EmploymentPage() {
  auto* agreement = new DbRadioGroup(
      Archived(), "AGREEMENT_TYPE", "Līguma veids",
      {{"Darba līgums", 0}, {"Uzņēmuma līgums", 1}, {"Autoratlīdzības līgums", kRoyaltyContract}});
  agreement->setObjectName("AGREEMENT_TYPE");
  auto* norm = new DbComboBox(Archived(), "AUT_IZD_NORMA",
                              {{"40", 40}, {"30", 30}, {"25", 25}, {"20", 20}, {"15", 15}});
  norm->setObjectName("AUT_IZD_NORMA");
  norm_ = Panel(HBox({"Izdevumu norma", norm, "%", Stretch()}));

  DbCheckBox* invalid = Box("INVALIDS", "I vai II grupas invalīds");
  DbCheckBox* pensioner = Box("PENSIONARS", "Darbinieki ar vecuma pensiju");
  DbCheckBox* service = Box("PENSIONARS_IZD", "Darbinieki ar izdienas pensiju");
  DbCheckBox* invalid3 = Box("INVALIDS3", "III grupas invalīds");
  const std::pair<DbCheckBox*, SocialStatus> statuses[] = {{invalid, kInvalid},
                                                           {pensioner, kPensioner},
                                                           {service, kServicePensioner},
                                                           {invalid3, kInvalid3}};
  for (const auto& [box, own] : statuses) {
    On(box, &QCheckBox::clicked, this, [statuses, own](bool checked) {
      if (!checked || !Archived().IsEditing()) return;
      for (const auto& [other_box, other] : statuses) {
        if (other.field != own.field) Archived().Set(other.field, QString(other.off));
      }
    });
  }
  auto* status =
      new DbRadioGroup(Archived(), "STATUS", "Statuss", {{"Grāmatiņa", "G"}, {"Gada karte", "K"}});
  status->setObjectName("STATUS");

  QWidget* page = new QWidget;
  SetContent(
      page,
      HBox({Grow(VBox(
                {Form({{"Uzvārds", Edit("UZVARDS")},
                       {"Vārds", Edit("VARDS")},
                       {"Struktūrvienība",
                        Lookup("ISSTRV", "SELECT ISN, STRV_NOS FROM N_STRV ORDER BY STRV_NOS")},
                       {"Darba grafiks",
                        Lookup("ISDGR", "SELECT ISN, DGR_NOS FROM N_DGR ORDER BY DGR_NOS")},
                       {"Amats",
                        Lookup("ISAMATS", "SELECT ISN, AMATS_NOS FROM N_AMATS ORDER BY AMATS_NOS")},
                       {"Darba vadītājs",
                        Cleared(Lookup("ISSUPERVISOR",
                                       "SELECT ISN, NAME FROM N_SUPERVISOR ORDER BY NAME"),
                                "Dzēst", 0)},
                       {"Darba alga", HBox({Edit("VUDU", 12), Edit("ZIME3", 2), Stretch()})}}),
                 HBox({Box("TL", "Stundu likme"), Box("NEREZID", "Nerezidents"), Stretch()}),
                 agreement, norm_, Stretch()})),
            Grow(VBox(
                {Group(" Sociālās iemaksas ", VBox({invalid, pensioner, service, invalid3})),
                 Group(" Citi dati ", VBox({Box("IR_NEAPL_MIN", "Ir neapliekamais minimums"),
                                            Box("NAV_SN", "Nav sociāla nodokļa"),
                                            Box("HAS_RISK", "Ir riska valsts nodeva")})),
                 Group("Nodokļu grāmatiņa",
                       VBox({status,
                             Form({{"Numurs", Edit("GR_KODS")},
                                   {"Periods", HBox({Edit("IESN_GRAM"), "-", Edit("IZB_GRAM")})},
                                   {"Izsniedza", Edit("GR_IZSN")},
                                   {"Teritorijas kods", Edit("FIN_KODS", 10)},
                                   {"Maksātāja reģistrācijas nr.", Edit("MAK_KODS", 13)}})})),
                 Stretch()}))}));
  return page;
}

QWidget* TArhKarteForm::FiguresPage() {
  QWidget* days =
      Group(" Dienas / stundas ",
            Form({{"Nostrādātas", HBox({Edit("NOSTR_DD", 6), Edit("NOSTR_ST", 8)})},
                  {"Apmaksātas", Edit("APM_DD", 6)},
                  {"Neapmaksātas", Edit("NEAPM_DD", 6)},
                  {"Darba dienas pēc grafika", Edit("GRAF_DD", 6)},
                  {"Apmaksātās svētku dienas", HBox({Edit("DD_SV", 6), Edit("SV_ST", 8)})}}));
  std::vector<std::vector<LayoutItem>> reliefs = {{{}, "Starpizmaksas", "Zoze", "Kopā"}};
  for (const auto& [title, field] : {std::pair{"Neapliekamais minimums", "NEAPL_MIN"},
                                     {"Par apgādājamiem", "ATV_APG"},
                                     {"Politiski represētai personai", "ATV_REP"},
                                     {"Nacionālās pretošanās kustības dalībniekam", "ATV_NAC"},
                                     {"Par invaliditāti", "ATV_INV"},
                                     {"Autora izdevumu norma", "ATV_AUT"}}) {
    reliefs.push_back({title, Edit(QString(field) + "_STIZM", 10), Edit(field, 10),
                       Edit(QString(field) + "_KOPA", 10)});
  }
  QWidget* vacation = Group(" Neizmantotais atvaļinājums ",
                            Form({{"Mēneša sākumā", {}},
                                  {"Dienas:", Edit("VAC_DAYS_START", 10)},
                                  {"Summa:", Edit("VAC_AMT_START", 10)},
                                  {"Uzņēmuma sociālais nodoklis:", Edit("VAC_TAX_AMT_START", 10)},
                                  {"Mēneša beigās", {}},
                                  {"Dienas:", Edit("VAC_DAYS_END", 10)}}));
  QWidget* overtime =
      Group(" Virsstundu aprēķina periods",
            HBox({"No:", Edit("VIRSST_FROM"), "Līdz:", Edit("VIRSST_TO"), Stretch()}));
  QWidget* page = new QWidget;
  SetContent(page, VBox({HBox({days, Grow(vacation)}), Group(" Atvieglojumi ", Cells(reliefs)),
                         HBox({Form({{"Uzņēmuma sociālais nodoklis", Edit("SOC_UZN", 10)}}),
                               overtime, Stretch()}),
                         Stretch()}));
  return page;
}

QWidget* TArhKarteForm::TimeSheetPage() {
  auto* events = new DbGrid("IzmDBGrid", archive_->ArhIzmQuery,
                            {{.field = "NOS", .title = "Nosaukums", .width = 24},
                             {.field = "IZM_TEXT", .title = "Piezīmes", .width = 50}});
  auto* menu = Named<QMenu>("IzmPM", this);
  menu->addAction(
      Action(menu, {.name = "IzmDzest", .text = "Dzēst", .icon = "edit-delete", .run = [this] {
                      DeleteEvent();
                    }}));
  events->setContextMenuPolicy(Qt::CustomContextMenu);
  On(events, &QWidget::customContextMenuRequested, this,
     [events, menu](const QPoint& at) { menu->popup(events->mapToGlobal(at)); });
  On(TabeleP, &MonthGrid::Changed, this, [this] { StoreArcTabele(); });

  QWidget* page = new QWidget;
  SetContent(page, VBox({TabeleP, Grow(Group("Izmaiņas", events))}));
  return page;
}

void TArhKarteForm::OnShow() {
  showing_ = true;
  CheckToolsForm(parentWidget());
  BindRecord(this, Archived(), Letters());
  ShowToolsForm();
  Archived().Open();
  for (DbLookup* lookup : lookups_) lookup->Refresh();
  // Days that could not be stored are not to be typed either.
  TabeleP->SetReadOnly(!RightsInclude(Access::Write, Letters()));
  FollowRow();
}

bool TArhKarteForm::CanClose() { return ConfirmSaveChanges(Archived(), Letters()); }

void TArhKarteForm::OnHide() {
  showing_ = false;
  HideToolsForm();
  Archived().Close();
  shown_row_ = -1;
}

void TArhKarteForm::ShowMonth() {
  if (Archived().IsOpen()) FollowRow();
}

void TArhKarteForm::FollowRow() {
  if (!showing_ || !Archived().IsOpen()) return;
  m_pSBtnSupervisor->setEnabled(Archived().Int("ISSUPERVISOR") != 0);
  norm_->setVisible(Archived().Int("AGREEMENT_TYPE") == kRoyaltyContract);
  if (Archived().Key() != shown_row_) LoadArcTabele();
}

// A month archived without a time sheet shows the one that his schedule gives.
void TArhKarteForm::LoadArcTabele() {
  shown_row_ = Archived().Key();
  const QDate month = archive_->SelectedMonth();
  shown_ = TimeSheet::Of(Archived(), "TABELE", "MINUTES");
  if (shown_.IsEmpty() && Archived().IsOpen() && !Archived().IsEmpty()) {
    shown_ = GetKadriTabele(Archived().Int("ISKADRI"),
                            {.source = SheetSource::EmployedPlan, .month = month});
  }
  TabeleP->SetSheet(month.isValid() ? month : OpenMonth(), shown_);
  TabeleP->setEnabled(!Archived().IsEmpty());
}

void TArhKarteForm::StoreArcTabele() {
  if (!Archived().IsOpen() || Archived().IsEmpty()) return;
  const TimeSheet typed = TabeleP->Sheet();
  if (typed.IsEmpty() || typed == TimeSheet::Of(Archived(), "TABELE", "MINUTES")) return;
  if (typed == shown_ && Archived().IsNull("TABELE")) return;
  EditRow();
  Archived().Set({{"TABELE", typed.days}, {"MINUTES", typed.minutes}});
}

void TArhKarteForm::DeleteEvent() {
  DataSet& events = archive_->ArhIzmQuery;
  if (!HasRight(Right::Archive, Access::Delete) || events.IsEmpty()) return;
  const int key = events.Key();
  const QDate open_month = OpenMonth();
  // Deleted or refused, the list shows what the database holds.
  const auto shown = qScopeGuard([&events] { Guarded([&events] { events.Reopen(); }); });
  EventRow event;
  if (!event.Take(key)) return;
  RequireNotCarried(event, open_month);
  if (!MayDeleteEvent(event)) return;
  if (!AskYesNo("Vai tiešām vēlāties dzēst ierakstu?")) return;

  QString notice;
  FollowOpenMonth([&] { notice = DeleteArchivedEvent(key, open_month); });
  if (!notice.isEmpty()) ShowMessage(notice);
}

TArhKarteForm* CreateArhKarteForm(TArhForm* archive) {
  QPointer<TArhKarteForm>& card = ExistingWindow<TArhKarteForm>();
  if (!card) card = new TArhKarteForm(archive);
  return card;
}

// Filling in the schedule's days

TArhDatuAizpildForm::TArhDatuAizpildForm(QWidget* owner)
    : Dialog(owner, "ArhDatuAizpildForm", "Datu aizpildīšana") {
  SetBody(VBox({Form({{"Darba dienas pēc grafika", GrafDDEdit},
                      {"Apmaksātās svētku dienas", DDSvEdit},
                      {"Darba grafiks", DgrLCB}}),
                TuksiCB}),
          {.accept = {.name = "OkButton", .text = "Aizpildīt"},
           .cancel = {.name = "CancelButton", .text = "Atlikt"}});
}

void TArhDatuAizpildForm::OnShow() {
  GrafDDEdit->clear();
  DDSvEdit->clear();
  TuksiCB->setChecked(true);
  const QVariant chosen = DgrLCB->currentData();
  DgrLCB->clear();
  for (const Row& schedule : Db().Select("SELECT ISN, DGR_NOS FROM N_DGR ORDER BY DGR_NOS")) {
    DgrLCB->addItem(schedule.Text("DGR_NOS"), schedule.Int("ISN"));
  }
  DgrLCB->setCurrentIndex(chosen.isValid() ? DgrLCB->findData(chosen) : -1);
  GrafDDEdit->setFocus();
}

bool TArhDatuAizpildForm::OnAccept() {
  if (DgrLCB->currentIndex() < 0) {
    ShowError("Nav izvēlēts darba grafiks!");
    DgrLCB->setFocus();
    return false;
  }
  if (!AskYesNo("Veikt automātisku datu aizpildīšanu?", PromptKind::Warning)) {
    reject();
    return false;
  }
  const auto whole = [](const QLineEdit* edit, const QString& label) -> std::optional<int> {
    if (edit->text().trimmed().isEmpty()) return std::nullopt;
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    if (!ok) throw Error(QString("\"%1\" nav vesels skaitlis.").arg(label));
    return value;
  };
  FillArchivedScheduleDays(ArcMonth, {.schedule = DgrLCB->currentData().toInt(),
                                      .working_days = whole(GrafDDEdit, "Darba dienas pēc grafika"),
                                      .holidays = whole(DDSvEdit, "Apmaksātās svētku dienas"),
                                      .only_empty = TuksiCB->isChecked()});
  return true;
}

}  // namespace meldrux
