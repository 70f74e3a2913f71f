#include "userreports/ui/template_designer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include "platform/host/clock.h"
#include "platform/host/prompts.h"
#include "platform/printing/preview_window.h"
#include "platform/widgets/event_handler.h"
#include "platform/widgets/inputs.h"

namespace meldrux {
namespace {

constexpr double kScale = 3;  // Points of the canvas to a millimetre.
constexpr double kBandGap = 6;
constexpr double kHandle = 6;

}  // namespace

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
      group = Named<QComboBox>("GroupFieldCombo");
      group->addItem("(bez grupām)", QString());
      for (const TemplateField& field : fields) group->addItem(field.title, field.field);
      paper = new RadioGroup("PaperRadioGroup", "Lapas novietojums", {"Stateniski", "Ainaviski"});
      paper->SetIndex(0);
      SetBody(VBox({Form({{"Virsraksts:", heading}, {"Grupēt pēc:", group}}),
                    "Lauki, kas jādrukā, un to kopsummas:", Grow(list), paper}),
              {.accept = {.name = "OkButton", .text = "Izveidot"},
               .cancel = {.name = "CancelButton", .text = "Atcelt"}});
      resize(CharactersWide(this, 60), CharactersWide(this, 45));
    }
    QTreeWidget* list;
    QLineEdit* heading;
    QComboBox* group;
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
  return LaidOutTemplate(wizard.heading->text(), chosen, wizard.paper->Index() == 1,
                         wizard.group->currentData().toString());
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
    designer_.Choose(designer_.band_slots_[band_], index_);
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
    designer_.Choose(designer_.band_slots_[band_], index_);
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
      case ElementKind::Expression:
        return "= " + element.text;
      case ElementKind::Picture:
        return "▣ [" + element.field + "]";
      case ElementKind::Line:
        return {};
      default:
        return "<" + ElementName(element.kind) + ">";
    }
  }
  TemplateElement& Element() {
    return designer_.layout_.Band(designer_.band_slots_[band_]).elements[index_];
  }

  TemplateDesigner& designer_;
  int band_, index_;
  double top_;
  bool sizing_ = false;
};

TemplateDesigner::TemplateDesigner(QWidget* owner, const QString& title, ReportTemplate layout,
                                   std::vector<TemplateField> fields, Rows rows)
    : Window(owner, "TemplateDesigner", title),
      layout_(std::move(layout)),
      opened_(layout_),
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
  std::vector<LayoutItem> adders;
  const char* icons[] = {
      "insert-text",           "view-form",           "draw-line",         "view-statistics",
      "format-number-percent", "format-list-ordered", "view-calendar-day", "code-function",
      "insert-image"};
  for (int kind = 0; kind <= static_cast<int>(ElementKind::Picture); ++kind) {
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
  std::vector<LayoutItem> band_buttons{
      IconButton({.name = "AddPageHeaderButton",
                  .text = "Lapas galvene",
                  .icon = "insert-table-row",
                  .hint = "Pievienot lapas galveni",
                  .run = [this] { AddBand(BandKind::PageHeader); }}),
      IconButton({.name = "AddGroupButton",
                  .text = "Grupa",
                  .icon = "view-list-tree",
                  .hint = "Pievienot grupas līmeni",
                  .run = [this] { AddBand(BandKind::GroupHeader); }}),
      IconButton({.name = "AddBlockButton",
                  .text = "Datu bloks",
                  .icon = "database-index",
                  .hint = "Pievienot datu bloku",
                  .run = [this] { AddBand(BandKind::Block); }}),
      IconButton({.name = "BandUpButton",
                  .icon = "go-up",
                  .hint = "Pārvietot augstāk",
                  .run = [this] { MoveBand(-1); }}),
      IconButton({.name = "BandDownButton",
                  .icon = "go-down",
                  .hint = "Pārvietot zemāk",
                  .run = [this] { MoveBand(1); }}),
      IconButton({.name = "RemoveBandButton",
                  .icon = "edit-table-delete-row",
                  .hint = "Dzēst joslu",
                  .run = [this] { RemoveBand(); }})};

  band_condition_ = Named<QLineEdit>("BandConditionEdit");
  band_condition_->setPlaceholderText("SALARY > 1000");
  group_field_ = Named<QComboBox>("GroupFieldCombo");
  for (const TemplateField& field : fields_) group_field_->addItem(field.title, field.field);
  new_page_ = Named<QCheckBox>("NewPageCheck", "Katra grupa jaunā lapā");
  block_name_ = Named<QLineEdit>("BlockNameEdit");
  block_place_ = Named<QComboBox>("BlockPlaceCombo");
  for (const BlockPlace place :
       {BlockPlace::PageHeader, BlockPlace::Title, BlockPlace::Detail, BlockPlace::Summary}) {
    block_place_->addItem(BlockPlaceName(place));
  }
  block_sql_ = Named<QPlainTextEdit>("BlockSqlEdit");
  block_sql_->setTabChangesFocus(true);
  block_sql_->setMinimumHeight(CharactersWide(this, 8));

  text_ = Named<QLineEdit>("ElementTextEdit");
  field_ = Named<QComboBox>("ElementFieldCombo");
  // A block's field is typed as "BLOCK.FIELD".
  field_->setEditable(true);
  field_->setInsertPolicy(QComboBox::NoInsert);
  for (const TemplateField& field : fields_) field_->addItem(field.title, field.field);
  size_ = Named<QDoubleSpinBox>("ElementSizeSpin");
  size_->setRange(4, 48);
  bold_ = Named<QCheckBox>("ElementBoldCheck", "Treknraksts");
  align_ = Named<QComboBox>("ElementAlignCombo");
  align_->addItems({"Pa kreisi", "Centrā", "Pa labi"});
  format_ = Named<QLineEdit>("ElementFormatEdit");
  format_->setPlaceholderText("#,##0.00");
  condition_ = Named<QLineEdit>("ElementConditionEdit");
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
  for (QLineEdit* edit : {text_, format_, condition_, field_->lineEdit()}) {
    On(edit, &QLineEdit::editingFinished, this, [this] { TakeProperties(); });
  }
  for (QComboBox* combo : {field_, align_}) {
    On(combo, &QComboBox::activated, this, [this] { TakeProperties(); });
  }
  for (QDoubleSpinBox* box : {size_, x_, y_, width_, height_}) {
    On(box, &QDoubleSpinBox::editingFinished, this, [this] { TakeProperties(); });
  }
  On(bold_, &QCheckBox::toggled, this, [this] { TakeProperties(); });
  for (QLineEdit* edit : {band_condition_, block_name_}) {
    On(edit, &QLineEdit::editingFinished, this, [this] { TakeBandProperties(); });
  }
  On(band_height_, &QDoubleSpinBox::editingFinished, this, [this] { TakeBandProperties(); });
  for (QComboBox* combo : {group_field_, block_place_}) {
    On(combo, &QComboBox::activated, this, [this] { TakeBandProperties(); });
  }
  On(new_page_, &QCheckBox::toggled, this, [this] { TakeBandProperties(); });
  OnEvent(block_sql_, QEvent::FocusOut, [this](const QEvent&) {
    TakeBandProperties();
    return false;
  });
  On(band_, &QComboBox::currentIndexChanged, this, [this] {
    if (showing_) return;
    chosen_.reset();
    ShowChosen();
  });
  On(landscape_, &QCheckBox::toggled, this, [this](bool on) {
    layout_.landscape = on;
    Draw();
  });

  auto* save = Button(
      {.name = "SaveTemplateButton", .text = "Saglabāt", .icon = "document-save", .run = [this] {
         Save();
       }});
  auto* preview = Button({.name = "PreviewTemplateButton",
                          .text = "Priekšskatīt",
                          .icon = "document-print-preview",
                          .run = [this] { Preview(); }});
  auto* close = Button(
      {.name = "CloseTemplateButton", .text = "Aizvērt", .icon = "window-close", .run = [this] {
         reject();
       }});
  for (QComboBox* combo : {band_, group_field_, block_place_, field_}) {
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  auto* band_properties = Form({{"Josla:", band_},
                                {"Joslas augstums:", band_height_},
                                {"Nosacījums:", band_condition_},
                                {"Grupēt pēc:", group_field_},
                                {"", new_page_},
                                {"Bloka nosaukums:", block_name_},
                                {"Vieta:", block_place_},
                                {"SQL vaicājums:", block_sql_}});
  auto* properties = Form({{"Teksts, izteiksme:", text_},
                           {"Lauks:", field_},
                           {"Burtu izmērs:", size_},
                           {"", bold_},
                           {"Līdzinājums:", align_},
                           {"Skaitļa formāts:", format_},
                           {"Nosacījums:", condition_},
                           {"X:", x_},
                           {"Y:", y_},
                           {"Platums:", width_},
                           {"Augstums:", height_},
                           {"", landscape_}});
  adders.insert(adders.end() - 1, band_buttons.begin(), band_buttons.end());
  SetContent(
      this,
      VBox({HBox(adders),
            HBox({Grow(canvas_), VBox({Group("Josla", band_properties),
                                       Group("Izvēlētais elements", properties), Stretch()})}),
            HBox({preview, Stretch(), save, close})}));
  resize(CharactersWide(this, 170), CharactersWide(this, 85));
  ListBands({BandKind::Detail});
  Draw();
  ShowChosen();
}

TemplateDesigner::~TemplateDesigner() {
  // The scene is destroyed after the band list that its handler reads: as it removes its items it
  // reports the selection gone, which must no longer reach this window.
  QObject::disconnect(&scene_, nullptr, this, nullptr);
}

TemplateElement* TemplateDesigner::Chosen() {
  if (!chosen_) return nullptr;
  return &layout_.Band(band_slots_[chosen_->first]).elements[chosen_->second];
}

BandSlot TemplateDesigner::CurrentBand() const { return band_slots_[band_->currentIndex()]; }

void TemplateDesigner::ListBands(BandSlot current) {
  showing_ = true;
  band_slots_ = layout_.Slots();
  band_->clear();
  for (const BandSlot& slot : band_slots_) band_->addItem(BandName(layout_, slot));
  const auto found = std::ranges::find(band_slots_, current);
  band_->setCurrentIndex(found == band_slots_.end()
                             ? static_cast<int>(BandKind::Detail)
                             : static_cast<int>(found - band_slots_.begin()));
  showing_ = false;
}

void TemplateDesigner::Choose(BandKind band, int element) { Choose(BandSlot{band}, element); }

void TemplateDesigner::Choose(BandSlot band, int element) {
  const int at = static_cast<int>(std::ranges::find(band_slots_, band) - band_slots_.begin());
  chosen_ = {at, element};
  showing_ = true;
  band_->setCurrentIndex(at);
  showing_ = false;
  ShowChosen();
}

void TemplateDesigner::AddElement(ElementKind kind) {
  const BandSlot slot = CurrentBand();
  TemplateBand& band = layout_.Band(slot);
  TemplateElement element{.kind = kind};
  if (kind == ElementKind::Label) element.text = "Teksts";
  if (kind == ElementKind::Field || kind == ElementKind::Sum || kind == ElementKind::Picture) {
    element.field = field_->currentData().toString();
  }
  if (kind == ElementKind::Expression) element.text = element.field = {};
  if (kind == ElementKind::Expression && !fields_.empty()) element.text = fields_.front().field;
  if (kind == ElementKind::Picture) {
    element.height = 20;
    band.height = std::max(band.height, element.height);
  }
  if (kind == ElementKind::Line) element.height = 0.5;
  band.elements.push_back(element);
  Choose(slot, static_cast<int>(band.elements.size()) - 1);
  Draw();
}

void TemplateDesigner::DeleteChosen() {
  if (!chosen_) return;
  auto& elements = layout_.Band(band_slots_[chosen_->first]).elements;
  elements.erase(elements.begin() + chosen_->second);
  chosen_.reset();
  Draw();
  ShowChosen();
}

void TemplateDesigner::AddBand(BandKind kind) {
  BandSlot added{kind};
  if (kind == BandKind::PageHeader) {
    if (!layout_.page_header) layout_.page_header = TemplateBand{.kind = kind};
  } else if (kind == BandKind::GroupHeader) {
    // The new level goes inside those there are.
    layout_.groups.push_back({.field = fields_.empty() ? QString() : fields_.front().field});
    added.index = static_cast<int>(layout_.groups.size()) - 1;
  } else {
    int number = static_cast<int>(layout_.blocks.size()) + 1;
    const auto taken = [&](const QString& name) {
      return std::ranges::any_of(layout_.blocks,
                                 [&](const TemplateBlock& block) { return block.name == name; });
    };
    while (taken(QString("BLOKS%1").arg(number))) ++number;
    layout_.blocks.push_back({.name = QString("BLOKS%1").arg(number),
                              .sql = "SELECT NOS FROM N_ISI",
                              .place = BlockPlace::Title});
    added.index = static_cast<int>(layout_.blocks.size()) - 1;
  }
  chosen_.reset();
  ListBands(added);
  Draw();
  ShowChosen();
}

void TemplateDesigner::RemoveBand() {
  const BandSlot slot = CurrentBand();
  switch (slot.kind) {
    case BandKind::PageHeader:
      layout_.page_header.reset();
      break;
    case BandKind::GroupHeader:
    case BandKind::GroupFooter:
      layout_.groups.erase(layout_.groups.begin() + slot.index);
      break;
    case BandKind::BlockHeader:
    case BandKind::Block:
    case BandKind::BlockFooter:
      layout_.blocks.erase(layout_.blocks.begin() + slot.index);
      break;
    default:
      return;  // The five bands of every template stay.
  }
  chosen_.reset();
  ListBands({BandKind::Detail});
  Draw();
  ShowChosen();
}

void TemplateDesigner::MoveBand(int step) {
  BandSlot slot = CurrentBand();
  const auto move = [&](auto& list) {
    const int to = slot.index + step;
    if (to < 0 || to >= static_cast<int>(list.size())) return;
    std::swap(list[slot.index], list[to]);
    slot.index = to;
  };
  if (slot.kind == BandKind::GroupHeader || slot.kind == BandKind::GroupFooter) {
    // Outwards is up for a header and down for a footer, as the canvas shows them.
    if (slot.kind == BandKind::GroupFooter) step = -step;
    move(layout_.groups);
  } else if (slot.kind == BandKind::BlockHeader || slot.kind == BandKind::Block ||
             slot.kind == BandKind::BlockFooter) {
    move(layout_.blocks);
  } else {
    return;
  }
  chosen_.reset();
  ListBands(slot);
  Draw();
  ShowChosen();
}

void TemplateDesigner::Draw() {
  showing_ = true;
  scene_.clear();
  const double width = (layout_.landscape ? 272 : 185) * kScale;
  double top = 0;
  for (size_t b = 0; b < band_slots_.size(); ++b) {
    const TemplateBand& band = layout_.Band(band_slots_[b]);
    QString name = BandName(layout_, band_slots_[b]);
    if (!band.condition.isEmpty()) name += "   (ja " + band.condition + ")";
    auto* caption = scene_.addSimpleText(name);
    caption->setPos(0, top);
    top += caption->boundingRect().height();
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
  const BandSlot slot = CurrentBand();
  const TemplateBand& band = layout_.Band(slot);
  band_height_->setValue(band.height);
  band_condition_->setText(band.condition);
  const bool group = slot.kind == BandKind::GroupHeader || slot.kind == BandKind::GroupFooter;
  const bool block = slot.kind == BandKind::BlockHeader || slot.kind == BandKind::Block ||
                     slot.kind == BandKind::BlockFooter;
  for (QWidget* control : std::initializer_list<QWidget*>{group_field_, new_page_}) {
    control->setEnabled(group);
  }
  for (QWidget* control : std::initializer_list<QWidget*>{block_name_, block_place_, block_sql_}) {
    control->setEnabled(block);
  }
  if (group) {
    const TemplateGroup& level = layout_.groups[slot.index];
    const int found = group_field_->findData(level.field);
    if (found < 0) group_field_->addItem(level.field, level.field);
    group_field_->setCurrentIndex(group_field_->findData(level.field));
    new_page_->setChecked(level.new_page);
  } else {
    group_field_->setCurrentIndex(-1);
    new_page_->setChecked(false);
  }
  if (block) {
    const TemplateBlock& data = layout_.blocks[slot.index];
    block_name_->setText(data.name);
    block_place_->setCurrentIndex(static_cast<int>(data.place));
    block_sql_->setPlainText(data.sql);
  } else {
    block_name_->clear();
    block_sql_->clear();
  }
  const TemplateElement* element = Chosen();
  for (QWidget* control : std::initializer_list<QWidget*>{
           text_, field_, size_, bold_, align_, format_, condition_, x_, y_, width_, height_}) {
    control->setEnabled(element != nullptr);
  }
  if (element) {
    text_->setText(element->text);
    const int found = field_->findData(element->field);
    if (found >= 0) {
      field_->setCurrentIndex(found);
    } else {
      field_->setCurrentIndex(-1);
      field_->setEditText(element->field);
    }
    size_->setValue(element->size);
    bold_->setChecked(element->bold);
    align_->setCurrentIndex(static_cast<int>(element->align));
    format_->setText(element->format);
    condition_->setText(element->condition);
    x_->setValue(element->x);
    y_->setValue(element->y);
    width_->setValue(element->width);
    height_->setValue(element->height);
  }
  showing_ = false;
}

bool TemplateDesigner::Parses(const QString& text) {
  const std::optional<QString> fault = ExpressionFault(text);
  if (fault) ShowError(*fault);
  return !fault;
}

void TemplateDesigner::TakeProperties() {
  TemplateElement* element = Chosen();
  if (!element || showing_) return;
  // An expression or a condition that does not parse is not taken: the element keeps its own.
  const QString text = text_->text();
  const QString condition = condition_->text().trimmed();
  if (element->kind == ElementKind::Expression && text != element->text && !Parses(text)) {
    text_->setText(element->text);
    return;
  }
  if (condition != element->condition && !Parses(condition)) {
    condition_->setText(element->condition);
    return;
  }
  element->text = text;
  element->condition = condition;
  if (element->kind == ElementKind::Field || element->kind == ElementKind::Sum ||
      element->kind == ElementKind::Picture) {
    // A field of the rows by its title, or any name typed in, such as a block's "N_ISI.LOGO".
    const int found = field_->findText(field_->currentText());
    element->field =
        found >= 0 ? field_->itemData(found).toString() : field_->currentText().trimmed();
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

void TemplateDesigner::TakeBandProperties() {
  if (showing_) return;
  const BandSlot slot = CurrentBand();
  TemplateBand& band = layout_.Band(slot);
  const QString condition = band_condition_->text().trimmed();
  if (condition != band.condition && !Parses(condition)) {
    band_condition_->setText(band.condition);
    return;
  }
  band.condition = condition;
  band.height = band_height_->value();
  bool renamed = false;
  if (slot.kind == BandKind::GroupHeader || slot.kind == BandKind::GroupFooter) {
    TemplateGroup& group = layout_.groups[slot.index];
    renamed = group.field != group_field_->currentData().toString();
    group.field = group_field_->currentData().toString();
    group.new_page = new_page_->isChecked();
  } else if (slot.kind == BandKind::BlockHeader || slot.kind == BandKind::Block ||
             slot.kind == BandKind::BlockFooter) {
    TemplateBlock& block = layout_.blocks[slot.index];
    const QString name = block_name_->text().trimmed().toUpper();
    const std::optional<QString> fault =
        name == block.name ? std::nullopt : BlockNameFault(layout_, block, name);
    if (fault) {
      ShowError(*fault);
      block_name_->setText(block.name);
      return;
    }
    renamed = name != block.name;
    block.name = name;
    block.place = static_cast<BlockPlace>(block_place_->currentIndex());
    block.sql = block_sql_->toPlainText().trimmed();
  }
  QTimer::singleShot(0, this, [this, slot, renamed] {
    if (renamed) ListBands(slot);
    Draw();
  });
}

void TemplateDesigner::Save() {
  TakeBandProperties();
  accept();
}

void TemplateDesigner::done(int result) {
  // What is typed into a field is taken when the field is left; Esc and the close box leave it
  // only once the window is gone, so it is left first, and the changes it makes are asked about.
  if (QWidget* typing = focusWidget(); typing && isVisible()) typing->clearFocus();
  if (result == Rejected && isVisible() && layout_ != opened_) {
    const Answer answer = AskYesNoCancel("Vai saglabāt izmaiņas?");
    if (answer == Answer::Cancel) return;
    if (answer == Answer::Yes) result = Accepted;
  }
  Window::done(result);
}

void TemplateDesigner::Preview() {
  TakeBandProperties();
  if (preview_) preview_->close();
  preview_ = ShowTemplatePreview(this, layout_, rows_, title_);
}

}  // namespace meldrux
