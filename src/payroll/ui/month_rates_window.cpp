#include "payroll/ui/month_rates_window.h"

#include <QFormLayout>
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
  QToolButton* ParrSpeedButton = IconButton({.name = "ParrSpeedButton",
                                             .icon = "accessories-calculator",
                                             .hint = "aprēķināt minimālo stundas likmi",
                                             .run = [this] { SetMinimumHourlyRate(); }});
  QFormLayout* rates = form({{"Soc. nod. darba ņēmējam, %", "SN_DAR"},
                             {"Soc. nod. darba devējam, %", "SN_UZN"},
                             {"Vecuma pensionāram, darba ņēmējam, %", "P_SN_DAR"},
                             {"Vecuma pensionāram, darba devējam, %", "P_SN_UZN"},
                             {"Izdienas pensionāram, darba ņēmējam, %", "PIZD_SN_DAR"},
                             {"Izdienas pensionāram, darba devējam, %", "PIZD_SN_UZN"},
                             {"I, II grupas invalīdam, darba ņēmējam, %", "I_SN_DAR"},
                             {"I, II grupas invalīdam, darba devējam, %", "I_SN_UZN"},
                             {"Soc. nod. objekta maksimālais apmērs", "IENAK_LIMIT"},
                             {"Riska valsts nodeva", "RISK"},
                             {"Ienākuma nodoklis, %", "IEN_NOD"},
                             {"Līdz summai", "IEN_NOD_LIMIT1"},
                             {"Ienākuma nodoklis virs tās, %", "IEN_NOD_2"},
                             {"Līdz summai ", "IEN_NOD_LIMIT2"},
                             {"Ienākuma nodoklis virs tās, % ", "IEN_NOD_3"},
                             {"Neapliekamais minimums", "NEAPL_MIN"},
                             {"Neapliekamie ienākumi", "NEAPL_IEN"},
                             {"Minimālā alga", "MIN_VUDU"}});
  rates->addRow("Minimālā stundas likme", HBox({Edit("MIN_LIKME"), ParrSpeedButton, Stretch()}));
  auto* in_parr = new DbCheckBox(rows_, "IN_PARR", "Ienākuma nodokļa pārrēķins");
  auto* sn_parr = new DbCheckBox(rows_, "SN_PARR", "Sociālā nodokļa pārrēķins");
  in_parr->setObjectName("In_parrDBCheckBox");
  sn_parr->setObjectName("Sn_parrDBCheckBox");
  // The month's first and last day are picked from a calendar.
  const auto day = [this](const char* field, const char* name) {
    auto* edit = new DbEdit(rows_, field);
    edit->setObjectName(name);
    return edit;
  };
  QFormLayout* parameters = form({{"Ienākuma nodokļa zīmes aiz komata", "IN_ZIMES"},
                                  {"Mēneši vidējai izpeļņai", "MEN_VA"},
                                  {"Vidējais darba dienu skaits", "VID_DD_SK"}});
  parameters->insertRow(0, "Mēneša sākums", day("MEN_S", "Men_sDTP"));
  parameters->insertRow(1, "Mēneša beigas", day("MEN_B", "Men_bDTP"));
  parameters->addRow(in_parr);
  parameters->addRow(sn_parr);

  QWidget* editor = Panel(VBox(
      {Group(" Procenti/summas ", rates),
       Group(" Veselības un nelaimes gadījumu apdrošināšana ",
             form({{"Neapliekams ar ienākuma nodokli", "APDR_IN"},
                   {"Neapliekams ar sociālo nodokli", "APDR_SN"}})),
       Group(" Parametri ", parameters),
       Group("Piederošo vai rīcībā esošo vieglo automobiļu skaits",
             form({{"Kopā", "DIEN_AUTO_SK_KOPA"},
                   {"Izmantoti personīgām vajadzībām", "DIEN_AUTO_SK_IZM"}})),
       Group("Atvieglojumi", form({{"Par apgādājamo", "ATV_1APG"},
                                   {"Politiski represētai personai", "ATV_REP"},
                                   {"Represētam pensionāram", "ATV_REP_PEN"},
                                   {"Nacionālās pretošanās kustības dalībniekam", "ATV_NAC"},
                                   {"Pretošanās kustības dalībniekam pensionāram", "ATV_NAC_PEN"},
                                   {"I grupas invalīdam", "ATV_INV1"},
                                   {"II grupas invalīdam", "ATV_INV2"},
                                   {"III grupas invalīdam", "ATV_INV3"},
                                   {"I grupas invalīdam pensionāram", "ATV_P_INV1"},
                                   {"II grupas invalīdam pensionāram", "ATV_P_INV2"},
                                   {"III grupas invalīdam pensionāram", "ATV_P_INV3"}})),
       Group("Slimības pabalsta procenti", form({{"2. un 3. diena", "PR_SL1"},
                                                 {"4. līdz 10. diena", "PR_SL2"},
                                                 {"Lapa B", "PR_SL3"},
                                                 {"No 11. dienas", "PR_SL4"},
                                                 {"Nelaimes gadījums darbā", "NELAIMES_GAD"}})),
       Group(" Algas procenti ", form({{"Nakts stundas", "PAR_NST"},
                                       {"Svētku stundas", "PAR_SST"},
                                       {"Virsstundas", "PAR_VST"}}))}));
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
