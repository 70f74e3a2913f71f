#include "payroll/ui/month_rates_window.h"

#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>

#include "core/audit.h"
#include "core/confirmations.h"
#include "core/data_module.h"
#include "core/rights.h"
#include "payroll/closed_months.h"
#include "payroll/ui/archive_card.h"
#include "payroll/ui/launchers.h"
#include "payroll/vacation_balance.h"
#include "platform/formats/latvian.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

constexpr int kAuditNoteLength = 250;

bool May(Access access) { return HasRight(Right::MonthRates, access); }

void Recount(const QString& note) {
  WriteAuditLog({.action = "Pārreķina", .note = note.left(kAuditNoteLength)});
}

// The boxes of every group in one column, however long the labels of each group are.
void LineUpLabels(QWidget* editor) {
  std::vector<QWidget*> labels;
  for (QFormLayout* form : editor->findChildren<QFormLayout*>()) {
    for (int row = 0; row < form->rowCount(); ++row) {
      QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
      if (label && label->widget()) labels.push_back(label->widget());
    }
  }
  int widest = 0;
  for (QWidget* label : labels) widest = std::max(widest, label->sizeHint().width());
  for (QWidget* label : labels) label->setMinimumWidth(widest);
}

}  // namespace

TArhMenForm::TArhMenForm(QWidget* owner)
    : Window(owner, "ArhMenForm", "Arhīva mēneši"),
      rows_(DataUnitXE().ArcPrmTable),
      ArhivaMenDBGrid(
          new DbGrid("ArhivaMenDBGrid", rows_, {{.field = "MEN_S", .title = "Mēnesis"}})),
      commands_(new RecordCommands(
          this, "ArhMenRecordPM",
          {.add = [this] { New(); }, .save = [this] { Save(); }, .remove = [this] { Delete(); }})) {
  ArhivaMenDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ArhivaMenDBGrid->setFixedWidth(CharactersWide(this, 16));
  MakePopupMenu();
  SetContent(this, VBox({MakeButtons(), Grow(HBox({ArhivaMenDBGrid, Grow(MakeEditor())}))}));
  commands_->Serve(this);
  setFixedWidth(755);
  resize(755, fontMetrics().height() * 36);
}

DbEdit* TArhMenForm::Edit(const QString& field) {
  auto* edit = new DbEdit(rows_, field);
  edit->setObjectName(field);
  edit->SetWidth(10);
  return edit;
}

QLayout* TArhMenForm::MakeButtons() {
  QLabel* title = new QLabel("<b>Mēnešu procenti/summas</b>");
  return HBox({title, Stretch(), ActionButton("ArhMen_JaunsSB", commands_->add),
               ActionButton("ArhMen_LabotSB", commands_->edit),
               ActionButton("ArhMen_SaglabatSB", commands_->save),
               ActionButton("ArhMen_AtceltSB", commands_->cancel),
               ActionButton("ArhMen_DzestSB", commands_->remove)});
}

QWidget* TArhMenForm::MakeEditor() {
  const auto form = [this](std::vector<std::pair<const char*, const char*>> lines) {
    std::vector<FormLine> items;
    for (const auto& [label, field] : lines) items.push_back({label, Edit(field)});
    return Form(items);
  };
  // An edit with a second one beside it, as a rate with its limit or a relief with its pension's.
  const auto pair = [this](const char* field, const char* second_label, const char* second) {
    return HBox({Edit(field), second_label, Edit(second), Stretch()});
  };
  const auto heading = [](const char* text) { return FormLine{{}, new QLabel(text)}; };
  // The employee's and the employer's rate of one category of employees.
  const auto rates_of = [this](const char* employee, const char* employer) {
    return std::vector<FormLine>{{"Sociālais nodoklis darbiniekam", Edit(employee)},
                                 {"Uzņēmuma sociālais nodoklis", Edit(employer)}};
  };
  QToolButton* ParrSpeedButton = IconButton({.name = "ParrSpeedButton",
                                             .icon = "accessories-calculator",
                                             .hint = "aprēķināt minimālo stundas likmi",
                                             .run = [this] { SetMinimumHourlyRate(); }});
  std::vector<FormLine> rates = rates_of("SN_DAR", "SN_UZN");
  for (const auto& [title, employee, employer] :
       {std::tuple{"- Darbiniekiem ar vecuma pensiju -", "P_SN_DAR", "P_SN_UZN"},
        {"- Darbiniekiem ar izdienas pensiju -", "PIZD_SN_DAR", "PIZD_SN_UZN"},
        {"- Darbiniekiem ar I vai II grupas invaliditāti -", "I_SN_DAR", "I_SN_UZN"}}) {
    rates.push_back(heading(title));
    for (FormLine& line : rates_of(employee, employer)) rates.push_back(std::move(line));
  }
  rates.insert(rates.end(),
               {{"Ienākumu limits soc. nodoklim", Edit("IENAK_LIMIT")},
                {"Riska valsts nodeva", Edit("RISK")},
                {"Ienākuma nodoklis 1. līmenis", pair("IEN_NOD", "limits", "IEN_NOD_LIMIT1")},
                {"Ienākuma nodoklis 2. līmenis", pair("IEN_NOD_2", "limits", "IEN_NOD_LIMIT2")},
                {"Ienākuma nodoklis 3. līmenis", Edit("IEN_NOD_3")},
                {"Neapliekamais minimums", Edit("NEAPL_MIN")},
                {"Neapliekamie ienākumi", Edit("NEAPL_IEN")},
                {"Minimālā alga normālai slodzei", Edit("MIN_VUDU")},
                {"Minimālā stundas likme", HBox({Edit("MIN_LIKME"), ParrSpeedButton, Stretch()})}});
  auto* in_parr = new DbCheckBox(rows_, "IN_PARR", "Ienākuma nodokļa aprēķins uz priekšu");
  auto* sn_parr = new DbCheckBox(rows_, "SN_PARR", "Sociāla nodokļa aprēķins uz priekšu");
  in_parr->setObjectName("In_parrDBCheckBox");
  sn_parr->setObjectName("Sn_parrDBCheckBox");
  // The month's first and last day are picked from a calendar.
  const auto day = [this](const char* field, const char* name) {
    auto* edit = new DbEdit(rows_, field);
    edit->setObjectName(name);
    return edit;
  };
  const std::vector<FormLine> parameters = {
      {"Mēneša sākuma datums", day("MEN_S", "Men_sDTP")},
      {"Mēneša beigu datums", day("MEN_B", "Men_bDTP")},
      {"Ien.nodokli apaļot līdz (zimēm)", Edit("IN_ZIMES")},
      {"Mēnešu skaits vidējai algai", Edit("MEN_VA")},
      {"Vidējais darba dienu skaits mēnesī", Edit("VID_DD_SK")},
      {{}, in_parr},
      {{}, sn_parr}};
  const std::vector<FormLine> reliefs = {
      {"Par 1 apgādājamo", Edit("ATV_1APG")},
      {"Politiski represētai personai", pair("ATV_REP", "(saņem pensiju)", "ATV_REP_PEN")},
      {"Nacionālās pretošanās kustības dalībniekam",
       pair("ATV_NAC", "(saņem pensiju)", "ATV_NAC_PEN")},
      heading(" Invalīdiem "),
      {"1. grupas", pair("ATV_INV1", "(saņem pensiju)", "ATV_P_INV1")},
      {"2. grupas", pair("ATV_INV2", "(saņem pensiju)", "ATV_P_INV2")},
      {"3. grupas", pair("ATV_INV3", "(saņem pensiju)", "ATV_P_INV3")}};

  QWidget* editor = Panel(VBox(
      {Group(" Procenti/summas ", Form(rates)),
       Group(" Veselības un nelaimes gadījumu apdrošināšana ",
             form({{"Ienākuma nodoklis no, EUR", "APDR_IN"},
                   {"Sociālais nodoklis no, EUR", "APDR_SN"}})),
       Group(" Parametri ", Form(parameters)),
       Group("Piederošo vai rīcībā esošo vieglo automobiļu skaits",
             form({{"Kopā", "DIEN_AUTO_SK_KOPA"},
                   {"Kuri izmantoti personīgām vajadzībām", "DIEN_AUTO_SK_IZM"}})),
       Group("Atvieglojumi", Form(reliefs)),
       Group("Slimības pabalsta procenti", form({{"1-ai slimības dienai", "PR_SL1"},
                                                 {"2..3 slimības dienām", "PR_SL2"},
                                                 {"4..9 slimības dienām", "PR_SL3"},
                                                 {"pārējām slimības dienām", "PR_SL4"},
                                                 {"Nelaimes gadījums darbā", "NELAIMES_GAD"}})),
       Group(" Algas procenti ", form({{"Par virsstundām", "PAR_VST"},
                                       {"Par svētku stundām", "PAR_SST"},
                                       {"Par nakts stundām", "PAR_NST"}}))}));
  LineUpLabels(editor);
  auto* scroll = Named<QScrollArea>("ArhMenScrollBox");
  scroll->setWidget(editor);
  scroll->setWidgetResizable(true);
  return scroll;
}

void TArhMenForm::MakePopupMenu() {
  auto* menu = Named<QMenu>("ArhMenPopupMenu", this);
  const auto add = [&](const char* name, const char* text, std::function<void()> run) {
    menu->addAction(Action(menu, {.name = name, .text = text, .run = std::move(run)}));
  };
  add("Prrintuzsocnodokli1", "Pārrēķināt uzņ.soc.nodokli",
      [this] { RecomputeEmployerContributions(); });
  add("Datuaizpildana1", "Datu aizpildīšana", [this] { FillScheduleDays(); });
  add("Prrintatvainjumadienas1", "Pārrēķināt atvaļinājuma dienas",
      [this] { RecomputeVacationDays(); });
  menu->addSeparator();
  add("Attrtmnesi1", "Attīrīt mēnesi", [this] { ClearMonth(); });
  menu->addSeparator();
  add("Atlikt1", "Atlikt", [] {});
  ArhivaMenDBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  On(ArhivaMenDBGrid, &QWidget::customContextMenuRequested, this,
     [this, menu](const QPoint& at) { menu->popup(ArhivaMenDBGrid->mapToGlobal(at)); });
}

void TArhMenForm::OnShow() {
  RestrictTo(rows_, Right::MonthRates);
  commands_->Follow(&rows_);
  rows_.Reopen();
  rows_.Last();
  rows_.Tag = kTagAskToSave;
  if (rows_.IsEmpty() && May(Access::New)) New();
  ArhivaMenDBGrid->setFocus();
}

bool TArhMenForm::CanClose() { return true; }

// What was not saved is dropped.
void TArhMenForm::OnHide() {
  if (rows_.IsEditing()) rows_.Cancel();
  rows_.Tag = 0;
  rows_.SetPermission({});
  commands_->Follow(nullptr);
}

QString TArhMenForm::MonthText() const { return FormatDate(rows_.Date("MEN_S")); }

// The next month starts as a copy of the latest one.
void TArhMenForm::New() {
  if (!May(Access::New)) return;
  const Row next = NextMonthRates();
  rows_.Append();
  for (const Column& column : next.Layout()) {
    if (column.name != "ISN" && rows_.Has(column.name)) {
      rows_.Set(column.name, next.Value(column.name));
    }
  }
}

void TArhMenForm::Save() {
  rows_.Flush();
  PostConfirmed(rows_);
}

// The open month's rates are what the calculation reads.
void TArhMenForm::Delete() {
  if (!May(Access::Delete) || rows_.IsEmpty()) return;
  if (!rows_.IsInserting() && rows_.Date("MEN_S") == OpenMonth()) {
    return ShowError("Tekošā mēneša ierakstu dzēst nevar!");
  }
  rows_.Delete();
  Db().Commit();
}

void TArhMenForm::SetMinimumHourlyRate() {
  const auto rate =
      MinimumHourlyRate(rows_.Date("MEN_S"), rows_.Date("MEN_B"), rows_.Double("MIN_VUDU"));
  if (!rate) return ShowError("Mēnesī nav nevienas darba dienas.");
  if (!rows_.IsEditing()) rows_.Edit();
  rows_.Set("MIN_LIKME", *rate);
}

void TArhMenForm::RecomputeEmployerContributions() {
  if (!May(Access::Write) || rows_.IsEmpty()) return;
  if (!AskYesNo("Veikt automātisku datu aizpildīšanu?", PromptKind::Warning)) return;
  UnitOfWork unit;
  Db().Call("SET_ARC_SOC_UZN", {{"men_s", rows_.Date("MEN_S")}});
  Recount("Soc. nodokļa pārreķins: " + MonthText());
  unit.Commit();
}

void TArhMenForm::FillScheduleDays() {
  if (!May(Access::Write) || rows_.IsEmpty()) return;
  if (!ArhDatuAizpildForm) ArhDatuAizpildForm = new TArhDatuAizpildForm(this);
  ArhDatuAizpildForm->ArcMonth = rows_.Date("MEN_S");
  ArhDatuAizpildForm->ShowModal();
  Recount("Arhīva datu aizpildīšana: " + MonthText());
}

void TArhMenForm::RecomputeVacationDays() {
  if (!May(Access::Write) || rows_.IsEmpty()) return;
  RecalculateVacationDays(rows_.Date("MEN_S"));
}

void TArhMenForm::ClearMonth() {
  if (!May(Access::Delete) || rows_.IsEmpty()) return;
  if (!AskYesNo("Vai vēlaties likvidēt mēneša datus?")) return;
  const Prompt warning{"Dati vairs nebūs atjaunojami! Lai turpinātu, nospiediet OK...",
                       PromptKind::Warning, Buttons::OkCancel};
  if (Ask(warning) != Answer::Ok) return;
  {
    UnitOfWork unit;
    ClearClosedMonth(rows_.Key());
    Recount("Attīra mēnesi: " + MonthText());
    unit.Commit();
  }
  DataSet& employees = DataUnitXE().KadriQuery;
  if (employees.IsOpen() && !employees.IsEditing()) employees.Reopen();
}

Window* CheckArhMenForm(QWidget* owner) { return SingleWindow<TArhMenForm>(owner); }

}  // namespace meldrux
