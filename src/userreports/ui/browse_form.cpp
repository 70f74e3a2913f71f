#include "userreports/ui/browse_form.h"

#include <QFileInfo>
#include <QHeaderView>

#include "platform/formats/latvian.h"
#include "platform/host/clock.h"
#include "platform/host/prompts.h"
#include "platform/host/settings.h"
#include "platform/printing/preview_window.h"
#include "platform/widgets/db_navigator.h"
#include "userreports/report_template.h"
#include "userreports/result_export.h"
#include "userreports/ui/template_designer.h"

namespace meldrux {
namespace {

constexpr char kSection[] = "Free";
constexpr char kExportFolder[] = "dbf_dir";

}  // namespace

TBrowseForm::TBrowseForm(QWidget* owner) : Window(owner, "BrowseForm", "Atskaite") {
  rows_ = std::make_unique<DataSet>(Columns());
  TotalLabel = Named<QLabel>("TotalLabel");
  TotalLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  place_ = new QVBoxLayout;
  place_->setContentsMargins({});
  navigator_place_ = new QHBoxLayout;
  navigator_place_->setContentsMargins({});
  auto* save = Button({.name = "SaveBitBtn",
                       .text = "Saglabāt XLS failā",
                       .icon = "document-save-as",
                       .run = [this] { Export(); }});
  auto* print = Button({.name = "bPrint",
                        .text = "Drukāt atskaiti",
                        .icon = "document-print-preview",
                        .run = [this] { Print(); }});
  auto* edit = Button({.name = "BitBtn1",
                       .text = "Labot atskaites šablonu",
                       .icon = "document-edit",
                       .run = [this] { EditTemplate(); }});
  auto* close =
      Button({.name = "CloseBitBtn", .text = "Aizvērt", .icon = "window-close", .run = [this] {
                reject();
              }});
  SetContent(this, VBox({Grow(place_), TotalLabel,
                         HBox({save, navigator_place_, print, edit, Stretch(), close})}));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  resize(CharactersWide(this, 120), CharactersWide(this, 60));
  RememberPlacement(Placement::PositionAndSize);
}

TBrowseForm::~TBrowseForm() = default;

void TBrowseForm::Fill(const Result& result, DataSet& report) {
  report_ = &report;
  ReportTitle = report.Text("NOSAUKUMS");
  // The grid and its rows are made anew: each run has its own columns.
  delete grid_;
  delete navigator_;
  auto rows = std::make_unique<DataSet>(*result.columns);
  rows->Load(result.rows);
  std::vector<GridColumn> columns;
  for (const Column& column : *result.columns) {
    columns.push_back({.field = column.name, .title = column.name, .editable = true});
  }
  grid_ = new DbGrid("BrowseDBGrid", *rows, columns);
  navigator_ = new DbNavigator("BrowseDBNavigator", *rows);
  rows_ = std::move(rows);
  place_->addWidget(grid_);
  navigator_place_->addWidget(navigator_);
  On(grid_, &DbGrid::TitleClicked, this, [this](const QString& field) { EditColumn(field); });
  connect(rows_.get(), &DataSet::ValueChanged, this, [this] { ShowTotals(); });
  connect(rows_.get(), &DataSet::StateChanged, this, [this] { ShowTotals(); });
  connect(rows_.get(), &QAbstractItemModel::rowsRemoved, this, [this] { ShowTotals(); });
  rows_->First();
}

void TBrowseForm::OnShow() {
  setWindowTitle("Atskaite - " + ReportTitle);
  TotalFields.clear();
  ShowTotals();
  grid_->setFocus();
}

void TBrowseForm::EditColumn(const QString& field) {
  const int index = grid_->ColumnOf(field);
  if (index < 0) return;
  TLauksForm dialog(this);
  const auto& columns = grid_->GridColumns();
  const auto column = std::ranges::find(columns, field, &GridColumn::field);
  dialog.SetColumnCaption(column->title);
  dialog.SetColumnWidth(grid_->columnWidth(index));
  dialog.SetShowTotal(TotalFields.contains(field));
  if (!dialog.ShowModal()) return;
  grid_->SetTitle(field, dialog.GetColumnCaption());
  // The widths are the user's now: the last column no longer fills the window.
  grid_->horizontalHeader()->setStretchLastSection(false);
  grid_->setColumnWidth(index, dialog.GetColumnWidth());
  TotalFields.removeAll(field);
  if (dialog.GetShowTotal()) TotalFields << field;
  ShowTotals();
}

// The totals of the marked columns, under the grid, of the rows as they stand.
void TBrowseForm::ShowTotals() {
  QStringList totals;
  for (const GridColumn& column : grid_ ? grid_->GridColumns() : std::vector<GridColumn>()) {
    if (!TotalFields.contains(column.field)) continue;
    TemplateElement sum{.kind = ElementKind::Sum, .field = column.field};
    totals << QString("%1: %2").arg(column.title,
                                    ElementText(sum, nullptr, rows_->AllRows(), 0, {}));
  }
  TotalLabel->setText(totals.isEmpty() ? QString() : "Kopā  " + totals.join(";  "));
  TotalLabel->setVisible(!totals.isEmpty());
}

QStringList TBrowseForm::Titles() const {
  QStringList titles;
  for (const GridColumn& column : grid_->GridColumns()) titles << column.title;
  return titles;
}

void TBrowseForm::Export() {
  rows_->Flush();
  const QString folder = RegReadString(kExportFolder, kSection);
  const QString path =
      ChooseFileToSave({.title = "Saglabāt atskaiti",
                        .path = (folder.isEmpty() ? QString() : folder + "/") + "free.xlsx",
                        .filters = {"Excel faili (*.xlsx)|*.xlsx", "Visi faili (*.*)|*"},
                        .suffix = "xlsx"});
  if (path.isEmpty()) return;
  RegWriteString(QFileInfo(path).absolutePath(), kExportFolder, kSection);
  // The whole workbook, or nothing: no sheet of an older file is kept.
  SaveResultWorkbook(path, Titles(), rows_->AllRows());
  ShowMessage("XLS izveidots!");
}

void TBrowseForm::Print() {
  rows_->Flush();
  if (!report_ || report_->IsNull("DIZAINER_FAILS")) {
    return ShowMessage("Nav izveidots atskaites šablons!");
  }
  const ReportTemplate layout =
      ReportTemplate::FromBytes(report_->Value("DIZAINER_FAILS").toByteArray());
  if (preview_) preview_->close();
  preview_ = ShowTemplatePreview(this, layout, rows_->AllRows(), ReportTitle);
}

void TBrowseForm::EditTemplate() {
  if (!report_) return;
  // Asked before the work is done, not when it would be lost.
  if (!report_->IsEditing() && !report_->Permits(DataSet::Change::Edit)) {
    throw Error("Jums nav tiesību labot atskaites.");
  }
  rows_->Flush();
  const bool is_new = report_->IsNull("DIZAINER_FAILS");
  std::vector<TemplateField> fields;
  for (const GridColumn& column : grid_->GridColumns()) {
    const int index = rows_->Layout().Find(column.field);
    const ColumnType type = index < 0 ? ColumnType::Text : rows_->Layout()[index].type;
    fields.push_back({.field = column.field,
                      .title = column.title,
                      .number = type == ColumnType::Number || type == ColumnType::Integer});
  }
  std::optional<ReportTemplate> layout =
      is_new ? AskTemplateLayout(this, ReportTitle, fields)
             : std::optional(
                   ReportTemplate::FromBytes(report_->Value("DIZAINER_FAILS").toByteArray()));
  if (!layout) return;
  TemplateDesigner designer(this, ReportTitle, *layout, fields, rows_->AllRows());
  if (!designer.ShowModal()) return;
  // Kept in the report's row, which the list's "Saglabāt" stores.
  if (!report_->IsEditing()) report_->Edit();
  report_->Set("DIZAINER_FAILS", designer.Layout().ToBytes());
}

TLauksForm::TLauksForm(QWidget* owner) : Dialog(owner, "LauksForm", "Lauka īpašības") {
  CaptionEdit = Named<QLineEdit>("CaptionEdit");
  WidthEdit = Named<QLineEdit>("WidthEdit");
  SumCheckBox = Named<QCheckBox>("SumCheckBox", "Izvadīt kopsummu");
  CaptionEdit->setMinimumWidth(CharactersWide(this, 30));
  SetBody(Form({{"Virsraksts:", CaptionEdit}, {"Platums:", WidthEdit}, {"", SumCheckBox}}),
          {.accept = {.name = "BitBtn1", .text = "Ok"},
           .cancel = {.name = "BitBtn2", .text = "Atcelt"}});
  setWindowFlag(Qt::Tool);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TBrowseForm* CheckBrowseForm(QWidget* owner) { return SingleWindow<TBrowseForm>(owner); }

}  // namespace meldrux
