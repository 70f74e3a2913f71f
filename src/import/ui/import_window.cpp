#include "import/ui/import_window.h"

#include <QEnterEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include "core/ui/month_combo.h"
#include "import/archive_imports.h"
#include "import/change_import.h"
#include "import/classifier_imports.h"
#include "import/file_imports.h"
#include "import/money_imports.h"
#include "import/ui/launchers.h"
#include "import/ui/pay_code_choice.h"
#include "platform/widgets/heading.h"

namespace meldrux {
namespace {

constexpr char kTitle[] = "Datu imports";
constexpr int kPictureSize = 32;

// An import that needs no more than its command.
auto Just(void (*import)()) {
  return [import](TImportForm&) { import(); };
}

PayCodeChoice& PayCodeOf(TImportForm& window) {
  return *window.findChild<PayCodeChoice*>("PayCodeChoice");
}

// The month whose time sheets a CSV file brings.
QComboBox& TimeSheetMonthOf(TImportForm& window) {
  return *window.findChild<QComboBox*>("NoComboBox");
}

void ImportPaymentsOfChosenCode(TImportForm& window) {
  const auto code = PayCodeOf(window).Chosen();
  if (!code) throw Error("Izvēlieties maksājuma vai ieturējuma veidu.");
  ImportPayments(*code);
}

// The lines of the window, tab by tab and top to bottom.
std::vector<ImportLine> ImportLines() {
  using enum ImportTab;
  return {
      {Classifiers, "StrvSpeedButton", "StrvLabel", "Struktūrvienības", Just(ImportUnits)},
      {Classifiers, "AmatsSpeedButton", "AmatsLabel", "Amatu saraksts", Just(ImportPositions)},
      {Classifiers, "SpecSpeedButton", "SpecLabel", "Specialitātes", Just(ImportSpecialities)},
      {Classifiers, "TautaSpeedButton", "TautaLabel", "Tautības", Just(ImportNationalities)},
      {Classifiers, "KadriSpeedButton", "KadriLabel", "Darbinieku saraksts", Just(ImportEmployees)},
      {Classifiers, "MaksIetSpeedButton", "MaksIetLabel", "Maksājumu / ieturējumu šifri",
       Just(ImportPayCodes)},
      {Archive, "spA_Menesi", "A_menLabel", "Mēneši", Just(ImportArchiveMonths)},
      {Archive, "spA_Aprekini", "A_aprLabel", "Aprēķini", Just(ImportArchiveCalculations)},
      {Archive, "spA_Kadri", "A_kadriLabel", "Darbinieki", Just(ImportArchiveCards)},
      {Archive, "spA_ppm", "A_ppmLabel", "Izmaksas", Just(ImportArchivePayLines)},
      {Archive, "spA_ppm_Garais", "Label4", "Izmaksas - garais formāts",
       Just(ImportArchivePayLinesLong)},
      {Archive, "spA_Izmainas", "Label5", "Izmaiņas no .xls faila", Just(ImportChanges)},
      {.tab = OtherData,
       .button = "TabelesDatiSpeedButton",
       .label = "TabelesDatiLabel",
       .caption = "Tabeles dati no .dbf faila",
       .run = Just(ImportDbaseTimeSheetFile),
       .icon = "application-vnd.oasis.opendocument.database"},
      {.tab = OtherData,
       .button = "btTabeleCSV",
       .label = "Label1",
       .caption = "Tabeles dati no .csv faila",
       .run =
           [](TImportForm& window) {
             ImportCsvTimeSheetFile(GetArchiveComboMonth(&TimeSheetMonthOf(window)));
           },
       .controls = [](TImportForm&) -> QWidget* { return Named<QComboBox>("NoComboBox"); },
       .on_show = [](TImportForm& window) { FillArchiveMonthCombo(&TimeSheetMonthOf(window)); },
       .icon = "text-csv"},
      {.tab = OtherData,
       .button = "SpeedButton2",
       .label = "Label2",
       .caption = "Algas nodokļu grāmatiņas no .XML",
       .run = Just(ImportTaxBookletFile),
       .icon = "text-xml"},
      {.tab = OtherData,
       .button = "btMaksajumiIeturXLS",
       .label = "Label3",
       .caption = "Maksājumi/Ieturējumi no .xls faila",
       .run = ImportPaymentsOfChosenCode,
       .controls = [](TImportForm&) -> QWidget* { return Named<PayCodeChoice>("PayCodeChoice"); },
       .on_show = [](TImportForm& window) { PayCodeOf(window).Reload(); }},
      {OtherData, "SpeedButton6", "Label6", "Darbinieku bankas konts no .xls faila",
       Just(ImportBankAccounts)},
      {.tab = OtherData,
       .button = "SpeedButton7",
       .label = "Label7",
       .caption = "Slimības lapas no .XML",
       .run = Just(ImportSickLeaveFile),
       .icon = "text-xml"},
  };
}

QWidget* TitleStrip() {
  auto* picture = new QLabel;
  picture->setPixmap(QIcon::fromTheme("document-import").pixmap(kPictureSize, kPictureSize));
  QLabel* title = WindowHeading(kTitle);
  title->setStyleSheet("color: navy");
  return Panel(HBox({picture, title, Stretch()}));
}

// Disables the window's imports for as long as it lives.
class ImportsDisabled {
 public:
  explicit ImportsDisabled(QWidget* window) : window_(window) { window_->setEnabled(false); }
  ~ImportsDisabled() { window_->setEnabled(true); }
  ImportsDisabled(const ImportsDisabled&) = delete;
  ImportsDisabled& operator=(const ImportsDisabled&) = delete;

 private:
  QWidget* window_;
};

}  // namespace

ImportLabel::ImportLabel(const QString& name, const QString& caption, std::function<void()> run)
    : QLabel(caption), run_(std::move(run)) {
  setObjectName(name);
  setCursor(Qt::PointingHandCursor);
  QFont larger = font();
  larger.setPointSizeF(larger.pointSizeF() * 1.15);
  setFont(larger);
}

void ImportLabel::SetHighlighted(bool on) {
  if (highlighted_ == on) return;
  highlighted_ = on;
  QFont underlined = font();
  underlined.setUnderline(on);
  setFont(underlined);
  setStyleSheet(on ? "color: blue" : "");
}

void ImportLabel::enterEvent(QEnterEvent* event) {
  SetHighlighted(true);
  QLabel::enterEvent(event);
}

void ImportLabel::leaveEvent(QEvent* event) {
  SetHighlighted(false);
  QLabel::leaveEvent(event);
}

void ImportLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) run_();
}

TImportForm::TImportForm(QWidget* owner)
    : Window(owner, "ImportForm", kTitle), lines_(ImportLines()) {
  struct Page {
    ImportTab tab;
    const char* name;
    const char* panel;
    const char* caption;
  };
  const Page pages[] = {
      {ImportTab::Classifiers, "KlasifTabSheet", "KlasifPanel", "Klasifikātors"},
      {ImportTab::Archive, "ArhTabSheet", "ArhPanel", "Arhīvs"},
      {ImportTab::OtherData, "CitiDatiTabSheet", "CitiDatiPanel", "Citi dati"},
  };
  for (const auto& [tab, name, panel_name, caption] : pages) {
    std::vector<std::vector<LayoutItem>> rows;
    for (const ImportLine& line : lines_) {
      if (line.tab != tab) continue;
      const auto run = [this, &line] { RunImport([this, &line] { line.run(*this); }); };
      auto* button = Named<QToolButton>(line.button);
      button->setIcon(QIcon::fromTheme(line.icon));
      button->setAutoRaise(true);
      button->setToolTip(line.caption);
      On(button, &QToolButton::clicked, this, run);
      rows.push_back({button, new ImportLabel(line.label, line.caption, run),
                      line.controls ? LayoutItem(line.controls(*this)) : LayoutItem()});
    }
    QGridLayout* grid = Cells(rows);
    grid->setColumnStretch(3, 1);
    QWidget* panel = Panel(VBox({grid, Stretch()}));
    panel->setObjectName(panel_name);
    auto* page = Named<QWidget>(name);
    SetContent(page, panel);
    MainPageControl->addTab(page, caption);
  }

  auto* close = Button(
      {.name = "btClose", .text = "Aizvērt", .icon = "window-close", .run = [this] { reject(); }});
  SetContent(this, VBox({TitleStrip(), Grow(MainPageControl), HBox({Stretch(), close})}));
  resize(CharactersWide(this, 80), sizeHint().height());
}

void TImportForm::OnShow() {
  for (const ImportLine& line : lines_) {
    if (line.on_show) line.on_show(*this);
  }
}

void TImportForm::RunImport(const std::function<void()>& import) {
  const ImportsDisabled disabled(this);
  Guarded(import);
}

Window* CheckImportForm(QWidget* owner) { return SingleWindow<TImportForm>(owner); }

}  // namespace meldrux
