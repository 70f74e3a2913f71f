#include <QCheckBox>
#include <QDir>

#include "core/file_dialogs.h"
#include "core/ui/printouts.h"
#include "core/ui/report_dialog.h"
#include "platform/host/files.h"
#include "platform/host/settings.h"
#include "reports/state/contribution_file.h"
#include "reports/state/ui/contribution_printout.h"
#include "reports/state/ui/launchers.h"
#include "reports/state/ui/row_editor.h"

namespace meldrux {
namespace {

using enum ContributionGroup;

constexpr char kSettings[] = "Atsk";

RememberedPath OutputFolder() { return {"arc_vsatxt_dir", kSettings}; }

// In the remembered folder, or else where the user says. Empty when the user cancels.
QString ChooseDeclarationFile(QDate month) {
  const QString name = ContributionFileName(month) + ".xml";
  const QString folder = OutputFolder().Get();
  if (!folder.isEmpty()) return QDir(folder).filePath(name);

  const QString path = SaveDialog(SaveFilter::Xml, QDir::current().filePath(name));
  if (!path.isEmpty()) OutputFolder().Set(QFileInfo(path).absolutePath());
  return path;
}

class TArhSocNodForm : public ReportDialog {
 public:
  explicit TArhSocNodForm(QWidget* owner);

 private:
  QWidget* MakeGroups();
  void ChooseGroup(ContributionGroup group);
  void ShowOutputDir();
  void ShowSelection() override;
  void CreateReport() override;
  std::vector<ContributionLine> ReadLines(const ContributionRequest& request);

  ContributionGroup group_ = FullyInsured;
  std::map<ContributionGroup, QRadioButton*> group_buttons_;
  QCheckBox* cbNobide = Named<QCheckBox>("cbNobide", "Nobīde ienākuma nodokļa maksājumos");
  QCheckBox* cbEdit = Named<QCheckBox>("cbEdit", "Pirms drukāšanas rediģēt");
  QComboBox* cmbNumMonths = Named<QComboBox>("cmbNumMonths");
  OutputPathBar* folder_bar_;
};

TArhSocNodForm::TArhSocNodForm(QWidget* owner)
    : ReportDialog(owner,
                   {.name = "ArhSocNodForm",
                    .title = "VSA obligāto iemaksu saraksts",
                    .heading = "VSA obligātās iemaksas",
                    .period = {.kind = ReportDeclaration::Period::FixedMonths,
                               .from = {"dtDatumsNo", "No"},
                               .to = {"dtDatumsLidz", "Līdz"}},
                    .buttons = {.select = "btAtlase", .create = "btVeidot", .close = "btClose"}}) {
  SetOptions({PeriodGroup(), MakeGroups(), cbNobide, cbEdit,
              Form({{"Iekļauto nākošo mēnešu skaits:", cmbNumMonths}})});
  folder_bar_ = AddPathBar("Fails", "btClearStatus");
  cbEdit->hide();
  cbNobide->setChecked(RegReadInt("in_nobide", kSettings) == 1);
  cmbNumMonths->addItems({"0", "1", "2", "3", "4", "5", "6"});
  cmbNumMonths->setCurrentText(QString::number(RegReadInt("in_pilns", kSettings)));
  ChooseGroup(group_);
}

QWidget* TArhSocNodForm::MakeGroups() {
  std::vector<LayoutItem> buttons;
  for (const auto& [group, text] :
       {std::pair{FullyInsured, "Darbinieki - apdrošināti visiem VSA veidiem"},
        {Disabled, "Darbinieki - invalīdi"},
        {OldAgePensioners, "Darbinieki - ar vecuma pensiju"},
        {ServicePensioners, "Darbinieki - ar izdienas pensiju"},
        {Aged15To17, "Nepilngadīgs ( >= 15 gadi)"},
        {Under15, "Nepilngadīgs ( <= 14 gadi)"},
        {Leavers, "Aizgājušie darbinieki"},
        {File, "Failā (VIDam - priekš EDS - faila formāts XML)"}}) {
    auto* button = Named<QRadioButton>(QString("m_pRBtn%1").arg(static_cast<int>(group)), text);
    button->setAutoExclusive(false);
    On(button, &QRadioButton::clicked, this, [this, group = group] { ChooseGroup(group); });
    buttons.emplace_back(group_buttons_[group] = button);
  }
  return Group(" Atskaites veids ", VBox(buttons));
}

// The fully insured and the disabled make one report, so their two items are ticked together.
void TArhSocNodForm::ChooseGroup(ContributionGroup group) {
  const auto report_of = [](ContributionGroup g) { return g == Disabled ? FullyInsured : g; };
  group_ = group;
  for (const auto& [own, button] : group_buttons_) {
    button->setChecked(report_of(own) == report_of(group));
  }
  ShowOutputDir();
}

void TArhSocNodForm::ShowOutputDir() {
  folder_bar_->Follow(group_ == File ? std::optional(OutputFolder()) : std::nullopt);
}

void TArhSocNodForm::ShowSelection() {
  PrepareSelection();
  ReportDialog::ShowSelection();
}

std::vector<ContributionLine> TArhSocNodForm::ReadLines(const ContributionRequest& request) {
  Rows rows = ReadContributionRows(request);
  if (cbEdit->isChecked()) rows = CheckEditDataSetForm(this)->Edit(rows);
  return ContributionLines(request, rows);
}

void TArhSocNodForm::CreateReport() {
  RegWriteInt(cbNobide->isChecked(), "in_nobide", kSettings);
  RegWriteInt(cmbNumMonths->currentText().toInt(), "in_pilns", kSettings);

  const ContributionRequest request{.month = PeriodStart(),
                                    .group = group_,
                                    .tax_offset = cbNobide->isChecked(),
                                    .selection = ChosenSelection()};
  if (group_ != File) return ShowReport(this, Report_SocNod(request, ReadLines(request)));

  PayDayOfMonth(request.month);  // Refused before a file is chosen.
  const QString path = ChooseDeclarationFile(request.month);
  if (path.isEmpty()) return;
  ShowOutputDir();
  WriteWholeFile(path, ContributionFile(request.month, ReadLines(request)));
  ShowMessage("Dati veiksmīgi saglabāti.");
}

}  // namespace

Window* CheckArhSocNodForm(QWidget* owner) { return SingleWindow<TArhSocNodForm>(owner); }

}  // namespace meldrux
