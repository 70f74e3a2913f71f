#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "core/data_module.h"
#include "core/months.h"
#include "core/ui/month_combo.h"
#include "core/ui/report_dialog.h"
#include "platform/formats/latvian.h"
#include "platform/formats/windows1257.h"
#include "platform/host/clock.h"
#include "platform/host/files.h"
#include "platform/host/prompts.h"
#include "platform/host/settings.h"
#include "reports/postings/text_postings.h"
#include "reports/postings/ui/launchers.h"
#include "reports/postings/workbook_postings.h"
#include "reports/postings/xml_postings.h"

namespace meldrux {
namespace {

constexpr char kSettings[] = "Exp";
constexpr char kNoData[] = "Nav datu, ko eksportēt.";
constexpr char kDone[] = "Dati veiksmīgi eksportēti";
// The text files' own word for it.
constexpr char kWritten[] = "Dati veiksmīgi eksportēti!";
constexpr char kExportFailed[] = "Eksporta kļūda!";

// The items of "Mērķa programma", in their order.
enum Target { kFintrel, kHansa, kScala, kSap, kNavision };

struct TargetItem {
  const char* caption;
  const char* path_value;  // Of its file or folder, where it keeps one.
};

constexpr TargetItem kTargets[] = {
    {"Pordelt Fintrel-A", "fintrel_file"},
    {"Hansa Office/2", "hansa_file"},
    {"Scala 5.x", "scala_dir"},
    {"SAP", "sap_dir"},
    {"Navision", "nav_file"},
};

RememberedPath PathOf(const TargetItem& item) { return {item.path_value, kSettings}; }

// The Scala file is named for the open month, in the folder the user chose.
QString ScalaFile(const QString& folder) {
  return folder + QString("%1.txt").arg(OpenMonth().month());
}

QString ChooseWorkbook() {
  const QString path =
      ChooseFileToSave({.title = "Saglabājamā faila nosaukums",
                        .path = QDir::currentPath() + "/",
                        .filters = {"XLS files (*.xls)|*.xls", "XLSX files (*.xlsx)|*.xlsx"},
                        .filter = 1});
  if (path.isEmpty() || path.endsWith(".xls", Qt::CaseInsensitive)) return path;
  return WithExtension(path, ".xlsx");
}

QString ChooseXmlFile() {
  return WithExtension(ChooseFileToSave({.title = "Saglabājamā faila nosaukums",
                                         .path = QDir::currentPath() + "/",
                                         .filters = {"XML files|*.xml"}}),
                       ".xml");
}

// The folder of the file that the user chooses, with its closing separator.
QString ChooseFolderOfFile() {
  const QString path = ChooseFileToSave({.title = "Saglabājamā faila nosaukums"});
  if (path.isEmpty()) return path;
  return QDir::toNativeSeparators(QFileInfo(path).absolutePath() + "/");
}

QString ChooseHansaFile() {
  const QString path = ChooseFileToSave(
      {.title = "Saglabājamā faila nosaukums", .filters = {"DBF files|*.dbf"}, .suffix = "dbf"});
  if (path.isEmpty() || path.endsWith(".dbf")) return path;
  return path + ".dbf";
}

// Runs an export whose every failure is followed by the one word that it failed.
void ReportingFailure(const std::function<void()>& export_file) {
  try {
    export_file();
  } catch (const Error& error) {
    ShowError(error.Message(), error.Details());
    throw Error(kExportFailed);
  }
}

QStringList TargetCaptions() {
  QStringList captions;
  for (const TargetItem& item : kTargets) captions << item.caption;
  return captions;
}

class TExport : public ReportDialog {
 public:
  explicit TExport(QWidget* owner);

 private:
  void OnShow() override;
  void ChooseTarget();
  void CreateReport() override;
  PostingMonth ChosenMonth() const;
  void ExportFintrel();
  void ExportNavision();
  void ExportScala();
  void ExportSap();
  void ExportHansa();

  RadioGroup* rgTarget = new RadioGroup("rgTarget", "Mērķa programma", TargetCaptions());
  DateEdit* dtDate = new DateEdit("dtDate");
  QLineEdit* ebDocNum = Named<QLineEdit>("ebDocNum");
  QCheckBox* cbStrv = Named<QCheckBox>("cbStrv", "Kā klientu ņemt struktūrvienības nosaukumu");
  QCheckBox* cbPriorMonth =
      Named<QCheckBox>("cbPriorMonth", "Eksportēt datus par iepriekšējo mēnesi");
  QComboBox* m_pCBoxPeriod = Named<QComboBox>("m_pCBoxPeriod");
  QCheckBox* chkSadalitPaDarbiniekiem =
      Named<QCheckBox>("chkSadalitPaDarbiniekiem", "Sadalīt grāmatojumus pa darbiniekiem");
  OutputPathBar* m_pSBar = nullptr;
};

TExport::TExport(QWidget* owner)
    : ReportDialog(owner, {.name = "Export",
                           .title = "Datu eksports",
                           .heading = "Datu eksports",
                           .period = {.kind = ReportDeclaration::Period::None},
                           .selection = {.mask = "023406",
                                         .calculations = ReportDeclaration::Selecting::Open,
                                         .with_period = false},
                           .buttons = {.create = "bExport",
                                       .close = "AtliktBitBtn",
                                       .create_text = "&Eksportēt",
                                       .close_text = "&Aizvērt"}}) {
  rgTarget->SetIndex(kFintrel);
  m_pCBoxPeriod->setMinimumWidth(CharactersWide(m_pCBoxPeriod, 20));
  ebDocNum->setMinimumWidth(CharactersWide(ebDocNum, 16));
  SetOptions({HBox({rgTarget, VBox({Form({{"Dokumenta / grāmatojuma datums:", dtDate},
                                          {"Dokumenta / grāmatojuma numurs:", ebDocNum}}),
                                    cbStrv, chkSadalitPaDarbiniekiem, cbPriorMonth,
                                    Form({{"Mēnesis:", m_pCBoxPeriod}}), Stretch()})})});
  m_pSBar = AddPathBar("Fails", "m_pBitBtnClearStatus");
  On(rgTarget, &RadioGroup::IndexChanged, this, [this] { ChooseTarget(); });
  On(cbPriorMonth, &QCheckBox::toggled, this, [this] { ChooseTarget(); });
}

void TExport::OnShow() {
  ReportDialog::OnShow();
  FillArchiveMonthCombo(m_pCBoxPeriod);
  // Only closed months: the open one is whichever the parameters say, wherever it stands.
  m_pCBoxPeriod->removeItem(m_pCBoxPeriod->findData(OpenMonth()));
  m_pCBoxPeriod->setCurrentIndex(-1);
  dtDate->SetDate(Today());
  if (RegValueExists("fintrel_dok_nr", kSettings)) {
    ebDocNum->setText(RegReadString("fintrel_dok_nr", kSettings));
  }
  cbStrv->setChecked(RegReadInt("strv", kSettings) == 1);
  chkSadalitPaDarbiniekiem->setChecked(RegReadInt("pa_darbiniekiem", kSettings) == 1);
  ChooseTarget();
}

void TExport::ChooseTarget() {
  const int target = rgTarget->Index();
  dtDate->setEnabled(target != kSap);
  ebDocNum->setEnabled(target == kFintrel || target == kScala);
  cbStrv->setEnabled(target == kFintrel);
  const bool months = target == kFintrel || target == kNavision;
  cbPriorMonth->setEnabled(months);
  m_pCBoxPeriod->setEnabled(months && cbPriorMonth->isChecked());
  chkSadalitPaDarbiniekiem->setEnabled(target == kFintrel || target == kScala);

  // Nothing stored is nothing shown; only the button that forgets a path says it is gone.
  PathShowing showing{.none = {}};
  if (target == kScala) showing.file = ScalaFile;
  m_pSBar->Follow(PathOf(kTargets[target]), std::move(showing));
}

void TExport::CreateReport() {
  if (dtDate->isEnabled() && !dtDate->Date().isValid()) {
    dtDate->setFocus();
    throw Error("Nav norādīts dokumenta datums!");
  }
  switch (rgTarget->Index()) {
    case kFintrel:
      return ExportFintrel();
    case kNavision:
      return ExportNavision();
    case kScala:
      return ExportScala();
    case kSap:
      return ExportSap();
    default:
      return ExportHansa();
  }
}

// A closed month that has no rates, or none chosen, has nothing to export.
PostingMonth TExport::ChosenMonth() const {
  if (!cbPriorMonth->isChecked()) return {};
  const QDate month = GetArchiveComboMonth(m_pCBoxPeriod);
  if (!month.isValid()) return {.closed = 0};
  return {.closed =
              Db().SelectValue("SELECT isn FROM a_arcprm WHERE men_s = :men_s", {{"men_s", month}})
                  .toInt()};
}

void TExport::ExportFintrel() {
  const QString path = PathOf(kTargets[kFintrel]).GetOrChoose(ChooseWorkbook);
  if (path.isEmpty()) return;
  RegWriteString(ebDocNum->text(), "fintrel_dok_nr", kSettings);

  const bool per_employee = chkSadalitPaDarbiniekiem->isChecked();
  const PostingSource source(ChosenMonth(), ChosenSelection());
  const std::vector<WorkbookPosting> postings =
      WorkbookPostings(source, PostingRules(), per_employee);
  if (postings.empty()) throw Error(kNoData);

  const WorkbookHeader header{.date = dtDate->Date(),
                              .number = ebDocNum->text(),
                              .client_from_rows = per_employee || cbStrv->isChecked()};
  if (!WriteWorkbookPostings(path, header, postings, per_employee)) return;
  ShowMessage(kDone);
  RegWriteInt(cbStrv->isChecked() ? 1 : 0, "strv", kSettings);
  RegWriteInt(per_employee ? 1 : 0, "pa_darbiniekiem", kSettings);
}

void TExport::ExportNavision() {
  const QString path = PathOf(kTargets[kNavision]).GetOrChoose(ChooseXmlFile);
  if (path.isEmpty()) return;

  const PostingSource source(ChosenMonth(), ChosenSelection());
  const std::vector<XmlPosting> postings = XmlPostings(source, PostingRules());
  if (postings.empty()) throw Error(kNoData);
  WriteWholeFile(path, XmlPostingsFile(dtDate->Date(), postings));
  ShowMessage(kDone);
}

void TExport::ExportScala() {
  const bool per_employee = chkSadalitPaDarbiniekiem->isChecked();
  if (per_employee && ebDocNum->text().isEmpty()) {
    throw Error("Nav ievadīts pirmais grāmatojuma numurs!");
  }
  if (per_employee && ebDocNum->text().size() != 6) {
    throw Error("Nekorekts pirmais grāmatojuma numurs!");
  }
  const QString folder = PathOf(kTargets[kScala]).GetOrChoose(ChooseFolderOfFile);
  if (folder.isEmpty()) return;

  ReportingFailure([&] {
    const ScalaHeader header{
        .date = dtDate->Date(),
        .month = OpenMonth().month(),
        .first_number = per_employee ? std::optional(ebDocNum->text()) : std::nullopt};
    // Every employee's postings, whoever the selection chooses.
    const PostingSource source({}, Selection{});
    const QStringList lines = ScalaLines(source, PostingRules(), header);
    WriteWholeFile(ScalaFile(folder), Windows1257Lines(lines));
  });
  ShowMessage(kWritten);
}

void TExport::ExportSap() {
  const QString folder = PathOf(kTargets[kSap]).GetOrChoose(ChooseFolderOfFile);
  if (folder.isEmpty()) return;

  ReportingFailure([&] {
    const QDate today = Today();
    const QString name = SapFileName(today);
    const PostingSource source({}, ChosenSelection());
    const QStringList lines = SapLines(source, PostingRules(), RiskLiableByUnit(), name, today);
    try {
      WriteWholeFile(folder + name, Windows1257Lines(lines));
    } catch (const Error& error) {
      throw Error("Kļūda, veidojot failu!",
                  error.Details().isEmpty() ? error.Message() : error.Details());
    }
  });
  ShowMessage(kWritten);
}

void TExport::ExportHansa() {
  const QString path = PathOf(kTargets[kHansa]).GetOrChoose(ChooseHansaFile);
  if (path.isEmpty()) return;

  const Selection selection = ChosenSelection();
  const QString proposal = "Datums: " + FormatDate(Today()) + selection.GetStrStrv(" Strv: ");
  const QString comment =
      AskText({.title = "Komentārs", .label = "Ievadiet komentāru:", .proposal = proposal})
          .value_or(proposal);

  const HansaTotals totals = ReadHansaTotals(selection);
  const auto accounts = ReadHansaAccounts();
  if (!accounts) throw Error("Nav definēti visi konti. \nSk. sistēmas iestādīšana.");
  WriteWholeFile(path, HansaFile(comment, dtDate->Date(), totals, *accounts));
  ShowMessage("Dati veiksmīgi noeksportēti.");
}

}  // namespace

Window* CheckExportForm(QWidget* owner) { return SingleWindow<TExport>(owner); }

}  // namespace meldrux
