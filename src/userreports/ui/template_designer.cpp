#include "userreports/ui/template_designer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include "platform/host/clock.h"
#include "platform/printing/preview_window.h"
#include "platform/widgets/inputs.h"

namespace meldrux {
namespace {

constexpr double kScale = 3;  // Points of the canvas to a millimetre.
constexpr double kBandGap = 6;
constexpr double kHandle = 6;

print::Box BandBox(const TemplateBand& band, const Row* row, const Rows& rows, int page) {
  std::vector<print::Box> children;
  const QDate today = Today();
  for (const TemplateElement& element : band.elements) {
    if (element.kind == ElementKind::Line) {
      children.push_back(print::Rule().At(element.x, element.y).Width(element.width));
      continue;
    }
    print::Box text = print::Text(ElementText(element, row, rows, page, today));
    text.Size(element.size).Bold(element.bold).NoWrap().Width(element.width);
    if (element.align == ElementAlign::Centre) text.Centre();
    if (element.align == ElementAlign::Right) text.Right();
    children.push_back(text.At(element.x, element.y));
  }
  return print::Canvas(std::move(children)).Height(band.height);
}

}  // namespace

Printout TemplatePrintout(const ReportTemplate& layout, const Rows& rows, const QString& title) {
  Printout printout(
      {.title = title, .paper = layout.landscape ? print::Paper::A4Landscape : print::Paper::A4});
  const TemplateBand& header = layout.Band(BandKind::ColumnHeader);
  const TemplateBand& footer = layout.Band(BandKind::PageFooter);
  // The column titles follow the title on the first page and head the others.
  printout.SetPageHeader([&header, &rows](int page) {
    return page > 1 && !header.elements.empty() ? BandBox(header, nullptr, rows, page)
                                                : print::Box();
  });
  if (!footer.elements.empty()) {
    printout.SetPageFooter(
        [footer, rows](int page) { return BandBox(footer, nullptr, rows, page); });
  }
  for (const BandKind kind : {BandKind::Title, BandKind::ColumnHeader}) {
    if (!layout.Band(kind).elements.empty()) {
      printout.Add(BandBox(layout.Band(kind), nullptr, rows, 1));
    }
  }
  const TemplateBand& detail = layout.Band(BandKind::Detail);
  if (!detail.elements.empty()) {
    for (const Row& row : rows) printout.Add(BandBox(detail, &row, rows, 1));
  }
  if (!layout.Band(BandKind::Summary).elements.empty()) {
    printout.Add(BandBox(layout.Band(BandKind::Summary), nullptr, rows, 1));
  }
  printout.pages();
  return printout;
}

PreviewWindow* ShowTemplatePreview(QWidget* owner, const ReportTemplate& layout, const Rows& rows,
                                   const QString& title) {
  auto* preview = new PreviewWindow(owner, TemplatePrintout(layout, rows, title), SideBar::Hidden);
  preview->setAttribute(Qt::WA_DeleteOnClose);
  preview->setModal(false);
  preview->showMaximized();
  return preview;
}

std::optional<ReportTemplate> AskTemplateLayout(QWidget* owner, const QString& title,
                                                const std::vector<TemplateField>& fields) {
  class Wizard : public Dialog {
   public:
    Wizard(QWidget* owner, const QString& title, const std::vector<TemplateField>& fields)
        : Dialog(owner, "TemplateWizard", "Jauns atskaites šablons - " + title) {
      list = Named<QTreeWidget>("FieldsList");
      list->setHeaderLabels({"Lauks", "Kopsumma"});
      list->setRootIsDecorated(false);
      for (const TemplateField& field : fields) {
        auto* item = new QTreeWidgetItem(list, {field.title, ""});
        item->setData(0, Qt::UserRole, field.field);
        item->setCheckState(0, Qt::Checked);
        item->setCheckState(1, Qt::Unchecked);
      }
      list->resizeColumnToContents(0);
      heading = Named<QLineEdit>("TitleEdit", title);
      paper = new RadioGroup("PaperRadioGroup", "Lapas novietojums", {"Stateniski", "Ainaviski"});
      paper->SetIndex(0);
      SetBody(VBox({Form({{"Virsraksts:", heading}}),
                    "Lauki, kas jādrukā, un to kopsummas:", Grow(list), paper}),
              {.accept = {.name = "OkButton", .text = "Izveidot"},
               .cancel = {.name = "CancelButton", .text = "Atcelt"}});
      resize(CharactersWide(this, 60), CharactersWide(this, 45));
    }
    QTreeWidget* list;
    QLineEdit* heading;
    RadioGroup* paper;
  } wizard(owner, title, fields);
  if (!wizard.ShowModal()) return std::nullopt;
  std::vector<WizardField> chosen;
  for (int i = 0; i < wizard.list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = wizard.list->topLevelItem(i);
    if (item->checkState(0) != Qt::Checked) continue;
    chosen.push_back({.field = item->data(0, Qt::UserRole).toString(),
                      .title = item->text(0),
                      .total = item->checkState(1) == Qt::Checked,
                      .number = fields[i].number});
  }
  return LaidOutTemplate(wizard.heading->text(), chosen, wizard.paper->Index() == 1);
}

// An element on the canvas: dragged to move it, dragged by its lower right corner to size it.
class TemplateDesigner::ElementItem : public QGraphicsRectItem {
 public:
  ElementItem(TemplateDesigner& designer, int band, int index, double top)
      : designer_(designer), band_(band), index_(index), top_(top) {
    const TemplateElement& element = Element();
    setRect(0, 0, element.width * kScale, std::max(element.height, 1.0) * kScale);
    setPos(element.x * kScale, top + element.y * kScale);
    setFlags(ItemIsSelectable | ItemIsMovable);
    setPen(QPen(Qt::darkGray, 0, Qt::DotLine));
    auto* text = new QGraphicsSimpleTextItem(Caption(element), this);
    QFont font("Liberation Sans");
    font.setPointSizeF(element.size * kScale / 3);
    font.setBold(element.bold);
    text->setFont(font);
  }

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override {
    designer_.Choose(static_cast<BandKind>(band_), index_);
    const QPointF corner = rect().bottomRight();
    sizing_ = (event->pos() - corner).manhattanLength() < kHandle * 2;
    QGraphicsRectItem::mousePressEvent(event);
  }
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override {
    if (!sizing_) return QGraphicsRectItem::mouseMoveEvent(event);
    setRect(0, 0, std::max(event->pos().x(), kHandle), std::max(event->pos().y(), kHandle));
  }
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override {
    QGraphicsRectItem::mouseReleaseEvent(event);
    TemplateElement& element = Element();
    element.x = std::max(0.0, pos().x() / kScale);
    element.y = std::max(0.0, (pos().y() - top_) / kScale);
    element.width = rect().width() / kScale;
    element.height = rect().height() / kScale;
    designer_.Choose(static_cast<BandKind>(band_), index_);
  }

 private:
  static QString Caption(const TemplateElement& element) {
    switch (element.kind) {
      case ElementKind::Label:
        return element.text;
      case ElementKind::Field:
        return "[" + element.field + "]";
      case ElementKind::Sum:
        return "Σ [" + element.field + "]";
      case ElementKind::Line:
        return {};
      default:
        return "<" + ElementName(element.kind) + ">";
    }
  }
  TemplateElement& Element() { return designer_.layout_.bands[band_].elements[index_]; }

  TemplateDesigner& designer_;
  int band_, index_;
  double top_;
  bool sizing_ = false;
};

TemplateDesigner::TemplateDesigner(QWidget* owner, const QString& title, ReportTemplate layout,
                                   std::vector<TemplateField> fields, Rows rows)
    : Window(owner, "TemplateDesigner", title),
      layout_(std::move(layout)),
      fields_(std::move(fields)),
      rows_(std::move(rows)),
      title_(title) {
  canvas_ = Named<QGraphicsView>("TemplateCanvas", &scene_);
  canvas_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  canvas_->setBackgroundBrush(QColor(0xE8, 0xE8, 0xE8));
  On(&scene_, &QGraphicsScene::selectionChanged, this, [this] {
    if (scene_.selectedItems().isEmpty() && !showing_) {
      chosen_.reset();
      ShowChosen();
    }
  });

  band_ = Named<QComboBox>("BandComboBox");
  for (const TemplateBand& band : layout_.bands) band_->addItem(BandName(band.kind));
  band_->setCurrentIndex(static_cast<int>(BandKind::Detail));
  std::vector<LayoutItem> adders;
  const char* icons[] = {
      "insert-text",           "view-form",           "draw-line",        "view-statistics",
      "format-number-percent", "format-list-ordered", "view-calendar-day"};
  for (int kind = 0; kind <= static_cast<int>(ElementKind::Date); ++kind) {
    adders.push_back(
        IconButton({.name = QString("Add%1Button").arg(kind),
                    .text = ElementName(static_cast<ElementKind>(kind)),
                    .icon = icons[kind],
                    .hint = "Pievienot: " + ElementName(static_cast<ElementKind>(kind)),
                    .run = [this, kind] { AddElement(static_cast<ElementKind>(kind)); }}));
  }
  adders.push_back(IconButton({.name = "DeleteElementButton",
                               .icon = "edit-delete",
                               .hint = "Dzēst elementu",
                               .key = QKeySequence::Delete,
                               .run = [this] { DeleteChosen(); }}));
  adders.push_back(Stretch());

  text_ = Named<QLineEdit>("ElementTextEdit");
  field_ = Named<QComboBox>("ElementFieldCombo");
  for (const TemplateField& field : fields_) field_->addItem(field.title, field.field);
  size_ = Named<QDoubleSpinBox>("ElementSizeSpin");
  size_->setRange(4, 48);
  bold_ = Named<QCheckBox>("ElementBoldCheck", "Treknraksts");
  align_ = Named<QComboBox>("ElementAlignCombo");
  align_->addItems({"Pa kreisi", "Centrā", "Pa labi"});
  format_ = Named<QLineEdit>("ElementFormatEdit");
  format_->setPlaceholderText("#,##0.00");
  const auto spin = [](const QString& name, double most) {
    auto* box = Named<QDoubleSpinBox>(name);
    box->setRange(0, most);
    box->setDecimals(1);
    box->setSuffix(" mm");
    return box;
  };
  x_ = spin("ElementXSpin", 400);
  y_ = spin("ElementYSpin", 200);
  width_ = spin("ElementWidthSpin", 400);
  height_ = spin("ElementHeightSpin", 200);
  band_height_ = spin("BandHeightSpin", 200);
  landscape_ = Named<QCheckBox>("LandscapeCheck", "Ainaviski");
  landscape_->setChecked(layout_.landscape);
  for (QLineEdit* edit : {text_, format_}) {
    On(edit, &QLineEdit::editingFinished, this, [this] { TakeProperties(); });
  }
  for (QComboBox* combo : {field_, align_}) {
    On(combo, &QComboBox::activated, this, [this] { TakeProperties(); });
  }
  for (QDoubleSpinBox* box : {size_, x_, y_, width_, height_}) {
    On(box, &QDoubleSpinBox::editingFinished, this, [this] { TakeProperties(); });
  }
  On(bold_, &QCheckBox::toggled, this, [this] { TakeProperties(); });
  On(band_height_, &QDoubleSpinBox::editingFinished, this, [this] {
    layout_.bands[band_->currentIndex()].height = band_height_->value();
    Draw();
  });
  On(band_, &QComboBox::currentIndexChanged, this, [this] { ShowChosen(); });
  On(landscape_, &QCheckBox::toggled, this, [this](bool on) {
    layout_.landscape = on;
    Draw();
  });

  auto* save = Button(
      {.name = "SaveTemplateButton", .text = "Saglabāt", .icon = "document-save", .run = [this] {
         accept();
       }});
  auto* preview = Button({.name = "PreviewTemplateButton",
                          .text = "Priekšskatīt",
                          .icon = "document-print-preview",
                          .run = [this] { Preview(); }});
  auto* close = Button(
      {.name = "CloseTemplateButton", .text = "Aizvērt", .icon = "window-close", .run = [this] {
         reject();
       }});
  auto* properties = Form({{"Josla:", band_},
                           {"Joslas augstums:", band_height_},
                           {"Teksts:", text_},
                           {"Lauks:", field_},
                           {"Burtu izmērs:", size_},
                           {"", bold_},
                           {"Līdzinājums:", align_},
                           {"Skaitļa formāts:", format_},
                           {"X:", x_},
                           {"Y:", y_},
                           {"Platums:", width_},
                           {"Augstums:", height_},
                           {"", landscape_}});
  SetContent(
      this,
      VBox({HBox(adders),
            HBox({Grow(canvas_), VBox({Group("Izvēlētais elements", properties), Stretch()})}),
            HBox({preview, Stretch(), save, close})}));
  resize(CharactersWide(this, 150), CharactersWide(this, 75));
  Draw();
  ShowChosen();
}

TemplateDesigner::~TemplateDesigner() = default;

TemplateElement* TemplateDesigner::Chosen() {
  if (!chosen_) return nullptr;
  return &layout_.bands[chosen_->first].elements[chosen_->second];
}

void TemplateDesigner::Choose(BandKind band, int element) {
  chosen_ = {static_cast<int>(band), element};
  showing_ = true;
  band_->setCurrentIndex(static_cast<int>(band));
  showing_ = false;
  ShowChosen();
}

void TemplateDesigner::AddElement(ElementKind kind) {
  TemplateBand& band = layout_.bands[band_->currentIndex()];
  TemplateElement element{.kind = kind};
  if (kind == ElementKind::Label) element.text = "Teksts";
  if (kind == ElementKind::Field || kind == ElementKind::Sum)
    element.field = field_->currentData().toString();
  if (kind == ElementKind::Line) element.height = 0.5;
  band.elements.push_back(element);
  Choose(band.kind, static_cast<int>(band.elements.size()) - 1);
  Draw();
}

void TemplateDesigner::DeleteChosen() {
  if (!chosen_) return;
  auto& elements = layout_.bands[chosen_->first].elements;
  elements.erase(elements.begin() + chosen_->second);
  chosen_.reset();
  Draw();
  ShowChosen();
}

void TemplateDesigner::Draw() {
  showing_ = true;
  scene_.clear();
  const double width = (layout_.landscape ? 272 : 185) * kScale;
  double top = 0;
  for (size_t b = 0; b < layout_.bands.size(); ++b) {
    const TemplateBand& band = layout_.bands[b];
    auto* name = scene_.addSimpleText(BandName(band.kind));
    name->setPos(0, top);
    top += name->boundingRect().height();
    scene_.addRect(0, top, width, band.height * kScale, QPen(Qt::gray), Qt::white);
    for (size_t e = 0; e < band.elements.size(); ++e) {
      auto* item = new ElementItem(*this, static_cast<int>(b), static_cast<int>(e), top);
      scene_.addItem(item);
      if (chosen_ == std::pair(static_cast<int>(b), static_cast<int>(e))) item->setSelected(true);
    }
    top += band.height * kScale + kBandGap;
  }
  scene_.setSceneRect(-kBandGap, -kBandGap, width + 2 * kBandGap, top + kBandGap);
  showing_ = false;
}

void TemplateDesigner::ShowChosen() {
  showing_ = true;
  band_height_->setValue(layout_.bands[band_->currentIndex()].height);
  const TemplateElement* element = Chosen();
  for (QWidget* control : std::initializer_list<QWidget*>{text_, field_, size_, bold_, align_,
                                                          format_, x_, y_, width_, height_}) {
    control->setEnabled(element != nullptr);
  }
  if (element) {
    text_->setText(element->text);
    field_->setCurrentIndex(std::max(0, field_->findData(element->field)));
    size_->setValue(element->size);
    bold_->setChecked(element->bold);
    align_->setCurrentIndex(static_cast<int>(element->align));
    format_->setText(element->format);
    x_->setValue(element->x);
    y_->setValue(element->y);
    width_->setValue(element->width);
    height_->setValue(element->height);
  }
  showing_ = false;
}

void TemplateDesigner::TakeProperties() {
  TemplateElement* element = Chosen();
  if (!element || showing_) return;
  element->text = text_->text();
  if (element->kind == ElementKind::Field || element->kind == ElementKind::Sum) {
    element->field = field_->currentData().toString();
  }
  element->size = size_->value();
  element->bold = bold_->isChecked();
  element->align = static_cast<ElementAlign>(align_->currentIndex());
  element->format = format_->text().trimmed();
  element->x = x_->value();
  element->y = y_->value();
  element->width = width_->value();
  element->height = height_->value();
  // Later: a field is left when the user presses on the canvas, whose items are then in use.
  QTimer::singleShot(0, this, [this] { Draw(); });
}

void TemplateDesigner::Preview() {
  if (preview_) preview_->close();
  preview_ = ShowTemplatePreview(this, layout_, rows_, title_);
}

}  // namespace meldrux
