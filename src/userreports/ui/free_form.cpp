#include "userreports/ui/free_form.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>

#include "platform/db/data_set.h"
#include "platform/host/prompts.h"
#include "platform/host/settings.h"
#include "platform/widgets/list_items.h"
#include "userreports/free_data.h"
#include "userreports/ui/where_form.h"

namespace meldrux {
namespace {

constexpr char kSection[] = "Free";
constexpr char kBoxHeight[] = "LaukiGroupBoxHeight";
constexpr int kKeyRole = Qt::UserRole;

QTreeWidget* List(const QString& name, const std::vector<std::pair<QString, int>>& columns) {
  auto* list = Named<QTreeWidget>(name);
  list->setRootIsDecorated(false);
  list->setAllColumnsShowFocus(true);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QStringList titles;
  for (const auto& [title, width] : columns) titles << title;
  list->setHeaderLabels(titles);
  for (size_t i = 0; i < columns.size(); ++i) {
    list->header()->resizeSection(static_cast<int>(i), columns[i].second);
  }
  return list;
}

// The tab that holds the sheet: each tab wraps the sheet in a page of its own.
void BringToFront(QTabWidget* pages, const QWidget* sheet) {
  for (int i = 0; i < pages->count(); ++i) {
    if (pages->widget(i)->isAncestorOf(sheet)) pages->setCurrentIndex(i);
  }
}

std::optional<int> KeyOf(const QTreeWidgetItem* item) {
  const QVariant key = item->data(0, kKeyRole);
  return key.isValid() ? std::optional(key.toInt()) : std::nullopt;
}

}  // namespace

TFreeForm::TFreeForm(QWidget* owner) : Window(owner, "FreeForm", "Brīvo atskaišu veidotājs") {
  SelectedListView = List("SelectedListView", {{"Tabula", 200}, {"Lauka nosaukums", 300}});
  LaukiListView = List("LaukiListView", {{"Lauka nosaukums", 350}});
  OrderListView =
      List("OrderListView", {{"Tabula", 200}, {"Lauka nosaukums", 200}, {"Secība", 100}});
  SumListView = List("SumListView", {{"Tabula", 200}, {"Lauka nosaukums", 200}, {"Veids", 100}});
  GroupListView = List("GroupListView", {{"Tabula", 200}, {"Lauka nosaukums", 300}});
  WhereListView =
      List("WhereListView",
           {{"Tabula", 100}, {"Lauka nosaukums", 150}, {"Izteiksme", 100}, {"Piemērs", 175}});
  for (QTreeWidget* list :
       {SelectedListView, OrderListView, SumListView, GroupListView, WhereListView}) {
    list->installEventFilter(this);
  }
  LaukiListView->installEventFilter(this);

  const auto tool = [this](const QString& name, const QString& icon, const QString& hint,
                           std::function<void()> run) {
    return IconButton({.name = name, .icon = icon, .hint = hint, .run = std::move(run)});
  };
  const auto up = [&](const QString& name, QTreeWidget* list) {
    return tool(name, "go-up", "Uz augšu", [list] { MoveListItemUp(list); });
  };
  const auto down = [&](const QString& name, QTreeWidget* list) {
    return tool(name, "go-down", "Uz leju", [list] { MoveListItemDown(list); });
  };
  const auto cut = [&](const QString& name, const QString& hint, QTreeWidget* list) {
    return tool(name, "edit-delete", hint, [list] { DeleteSelectedListItem(list); });
  };

  LaukiGroupBox = Named<QGroupBox>("LaukiGroupBox", " Izvēlētie lauki ");
  SetContent(
      LaukiGroupBox,
      VBox({Grow(SelectedListView),
            HBox({up("UpSpeedButton", SelectedListView), down("DownSpeedButton", SelectedListView),
                  cut("CutSpeedButton", "Dzēst izvēlēto lauku", SelectedListView),
                  tool("OrderAscSpeedButton", "view-sort-ascending", "Kārtot augošā secībā",
                       [this] { AddOrder("ASC"); }),
                  tool("OrderDescSpeedButton", "view-sort-descending", "Kārtot dilstošā secībā",
                       [this] { AddOrder("DESC"); }),
                  tool("SumSpeedButton", "view-statistics", "Summēt", [this] { AddSum(); }),
                  tool("GroupSpeedButton", "view-group", "Grupēt",
                       [this] { Append(GroupListView, {}, {}, GroupTabSheet); }),
                  tool("WhereSpeedButton", "view-filter", "Nosacījums", [this] { AddCondition(); }),
                  Stretch(), tool("SaveSpeedButton", "document-save", "Saglabāt atskaiti", [this] {
                    Save();
                  })})}));

  TabDBLookupComboBox = Named<QComboBox>("TabDBLookupComboBox");
  TabDBLookupComboBox->setMaxVisibleItems(15);
  TabDBLookupComboBox->setMinimumWidth(CharactersWide(this, 30));
  On(TabDBLookupComboBox, &QComboBox::activated, this, [this] { FillFields(); });
  On(LaukiListView, &QTreeWidget::itemDoubleClicked, this, [this] { AddField(); });
  On(WhereListView, &QTreeWidget::itemDoubleClicked, this,
     [this](QTreeWidgetItem* item, int) { EditCondition(item); });

  const auto page = [](QTreeWidget* list, std::vector<LayoutItem> buttons) {
    buttons.push_back(Stretch());
    return Panel(HBox({Grow(list), VBox(buttons)}));
  };
  LaukiTabSheet = Panel(
      VBox({HBox({"Tabula", TabDBLookupComboBox,
                  tool("SelectSpeedButton", "list-add", "Izvēlēties lauku", [this] { AddField(); }),
                  Stretch()}),
            Grow(LaukiListView)}));
  OrderTabSheet =
      page(OrderListView,
           {up("UpOrderSpeedButton", OrderListView), down("DownOrderSpeedButton", OrderListView),
            tool("ReverseOrderSpeedButton", "view-sort", "Apgriezt kārtību",
                 [this] {
                   if (QTreeWidgetItem* item = OrderListView->currentItem()) {
                     item->setText(2, item->text(2) == "ASC" ? "DESC" : "ASC");
                   }
                 }),
            cut("CutOrderSpeedButton", "Dzēst kārtošanas lauku", OrderListView)});
  SumTabSheet =
      page(SumListView,
           {up("SumUpSpeedButton", SumListView), down("SumDownSpeedButton", SumListView),
            tool("SumChangeSpeedButton", "view-refresh", "Mainīt veidu", [this] { ChangeSum(); }),
            cut("SumDelSpeedButton", "Dzēst summēšanas lauku", SumListView)});
  GroupTabSheet =
      page(GroupListView,
           {up("GroupUpSpeedButton", GroupListView), down("GroupDownSpeedButton", GroupListView),
            cut("GroupDeleteSpeedButton", "Dzēst grupēšana lauku", GroupListView)});
  WhereTabSheet = page(
      WhereListView,
      {up("WhereUpSpeedButton", WhereListView), down("WhereDownSpeedButton", WhereListView),
       cut("WhereDeleteSpeedButton", "Dzēst nosacījumu", WhereListView),
       Button(
           {.name = "WhereORSpeedButton", .text = "VAI", .run = [this] { AddConnective("VAI"); }}),
       Button({.name = "WhereLeftBracketSpeedButton",
               .text = "(",
               .run = [this] { AddConnective("("); }}),
       Button({.name = "WhereRightBracketSpeedButton", .text = ")", .run = [this] {
                 AddConnective(")");
               }})});
  PagesPageControl = Tabs({{"Lauku izvēle", LaukiTabSheet},
                           {"Kārtošana", OrderTabSheet},
                           {"Summēšana", SumTabSheet},
                           {"Grupēšana", GroupTabSheet},
                           {"Nosacījumi", WhereTabSheet}});
  PagesPageControl->setObjectName("PagesPageControl");

  auto* menu = new QMenu(SelectedListView);
  menu->setObjectName("SelectedPopupMenu");
  QMenu* order = menu->addMenu("Kārtot");
  order->addAction(Action(
      this,
      {.name = "OrderAscMenuItem", .text = "Augošā secībā", .run = [this] { AddOrder("ASC"); }}));
  order->addAction(Action(this, {.name = "OrderDescMenuItem",
                                 .text = "Dilstošā secībā",
                                 .run = [this] { AddOrder("DESC"); }}));
  menu->addAction(
      Action(this, {.name = "SumMenuItem", .text = "Summēt", .run = [this] { AddSum(); }}));
  menu->addAction(Action(this, {.name = "GroupMenuItem", .text = "Grupēt", .run = [this] {
                                  Append(GroupListView, {}, {}, GroupTabSheet);
                                }}));
  menu->addAction(Action(
      this, {.name = "WhereMenuItem", .text = "Nosacījums", .run = [this] { AddCondition(); }}));
  SelectedListView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(SelectedListView, &QWidget::customContextMenuRequested, menu,
          [this, menu](const QPoint& at) {
            menu->popup(SelectedListView->viewport()->mapToGlobal(at));
          });

  auto* splitter = Named<QSplitter>("Splitter", Qt::Vertical);
  splitter->addWidget(LaukiGroupBox);
  splitter->addWidget(PagesPageControl);
  splitter->setChildrenCollapsible(false);
  const int height = RegReadInt(kBoxHeight, kSection);
  splitter->setSizes({height > 0 ? height : 195, 300});
  SetContent(this, VBox({Grow(splitter)}));
  resize(CharactersWide(this, 100), CharactersWide(this, 65));
  RememberPlacement(Placement::PositionAndSize);
  ShowTitle();
}

TFreeForm::~TFreeForm() = default;

void TFreeForm::OnHide() { RegWriteInt(LaukiGroupBox->height(), kBoxHeight, kSection); }

void TFreeForm::OpenFor(DataSet& list) {
  list_ = &list;
  report_key_ = list.IsInserting() ? 0 : list.Key();
  catalogue_ = Catalogue::Read(FreeData().FreeDatabase);
  const QString chosen = TabDBLookupComboBox->currentText();
  TabDBLookupComboBox->clear();
  for (const Row& table :
       FreeData().FreeDatabase.Select("SELECT ISN, TAB_NOS FROM N_TABLES ORDER BY TAB_NOS")) {
    TabDBLookupComboBox->addItem(table.Text("TAB_NOS").trimmed(), table.Int("ISN"));
  }
  TabDBLookupComboBox->setCurrentIndex(TabDBLookupComboBox->findText(chosen));
  PagesPageControl->setCurrentIndex(0);
  Title = kNoTitle;
  ShowTitle();
  Show();
  Read(list.Text("BRIVAS_FORMAS_FAILS"));
}

void TFreeForm::Read(const QString& text) {
  for (QTreeWidget* list :
       {SelectedListView, OrderListView, SumListView, GroupListView, WhereListView}) {
    list->clear();
  }
  ReportDefinition definition;
  const auto fill = [&] {
    const auto names = [&](int key) {
      const CatalogueField* field = catalogue_.Field(key);
      const CatalogueTable* table = field ? catalogue_.Table(field->table) : nullptr;
      return QStringList{table ? table->shown : "?", field ? field->shown : "?"};
    };
    const auto add = [&](QTreeWidget* list, QStringList texts, std::optional<int> key) {
      auto* item = new QTreeWidgetItem(list, texts);
      if (key) item->setData(0, kKeyRole, *key);
    };
    for (const int key : definition.select) add(SelectedListView, names(key), key);
    for (const auto& line : definition.order)
      add(OrderListView, names(*line.key) << line.word, line.key);
    for (const auto& line : definition.sum)
      add(SumListView, names(*line.key) << line.word, line.key);
    for (const int key : definition.group) add(GroupListView, names(key), key);
    for (const auto& line : definition.where) {
      add(WhereListView,
          line.key ? names(*line.key) << line.word << line.value
                   : QStringList{"", "", line.word, ""},
          line.key);
    }
    Title = definition.title;
    ShowTitle();
  };
  try {
    ReadDefinition(text, catalogue_, definition);
  } catch (...) {
    fill();  // What was read before the damaged line.
    throw;
  }
  fill();
}

ReportDefinition TFreeForm::Definition() const {
  ReportDefinition definition{.title = Title};
  const auto each = [](QTreeWidget* list, auto take) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) take(list->topLevelItem(i));
  };
  each(SelectedListView, [&](auto* item) { definition.select.push_back(*KeyOf(item)); });
  each(OrderListView, [&](auto* item) {
    definition.order.push_back({KeyOf(item), item->text(2)});
  });
  each(SumListView, [&](auto* item) { definition.sum.push_back({KeyOf(item), item->text(2)}); });
  each(GroupListView, [&](auto* item) { definition.group.push_back(*KeyOf(item)); });
  each(WhereListView, [&](auto* item) {
    definition.where.push_back({KeyOf(item), item->text(2), item->text(3)});
  });
  return definition;
}

// Into the row of the report that the designer was opened for, which the list goes back to if it
// has moved meanwhile. The list's "Saglabāt" stores the text with the row's other changes, and its
// "Atcelt" drops them all.
void TFreeForm::Save() {
  const QString text = WriteDefinition(Definition());
  const auto gone = [] { return Error("Atskaite, kurai tika atvērts veidotājs, vairs nav."); };
  if (!list_) throw gone();
  DataSet& list = *list_;
  // A new report has no key until it is saved: only the row being added can be it.
  const bool is_current = report_key_ == 0
                              ? list.IsInserting()
                              : !list.IsInserting() && !list.IsEmpty() && list.Key() == report_key_;
  if (!is_current && (report_key_ == 0 || !list.LocateKey(report_key_))) throw gone();
  if (!list.IsEditing()) {
    if (!list.Permits(DataSet::Change::Edit)) throw Error("Jums nav tiesību labot atskaites.");
    list.Edit();
  }
  list.Set("BRIVAS_FORMAS_FAILS", text);
  hide();
}

void TFreeForm::ShowTitle() { setWindowTitle("Brīvo atskaišu veidotājs - " + Title); }

void TFreeForm::FillFields() {
  LaukiListView->clear();
  if (TabDBLookupComboBox->currentIndex() < 0) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
  for (const CatalogueField* field :
       catalogue_.VisibleFieldsOf(TabDBLookupComboBox->currentData().toInt())) {
    auto* item = new QTreeWidgetItem(LaukiListView, {field->shown});
    item->setData(0, kKeyRole, field->isn);
  }
}

void TFreeForm::AddField() {
  const QTreeWidgetItem* field = LaukiListView->currentItem();
  if (!field) return;
  auto* item =
      new QTreeWidgetItem(SelectedListView, {TabDBLookupComboBox->currentText(), field->text(0)});
  item->setData(0, kKeyRole, field->data(0, kKeyRole));
}

QTreeWidgetItem* TFreeForm::SelectedField() const { return SelectedListView->currentItem(); }

void TFreeForm::Append(QTreeWidget* list, const QStringList& texts, std::optional<int> key,
                       QWidget* page) {
  QTreeWidgetItem* field = SelectedField();
  if (!field) return;
  auto* item = new QTreeWidgetItem(list, QStringList{field->text(0), field->text(1)} << texts);
  item->setData(0, kKeyRole, key ? QVariant(*key) : field->data(0, kKeyRole));
  BringToFront(PagesPageControl, page);
}

void TFreeForm::AddOrder(const QString& direction) {
  Append(OrderListView, {direction}, {}, OrderTabSheet);
}

void TFreeForm::AddSum() {
  QTreeWidgetItem* field = SelectedField();
  if (!field) return;
  const CatalogueField* column = catalogue_.Field(*KeyOf(field));
  if (!column || column->type != "N") ShowWarning("Nav ieteicams summēt šo lauku !!!");
  Append(SumListView, {"SUM"}, {}, SumTabSheet);
}

void TFreeForm::ChangeSum() {
  QTreeWidgetItem* item = SumListView->currentItem();
  if (!item) return;
  const qsizetype at = kAggregates.indexOf(item->text(2));
  item->setText(2, kAggregates[at < 0 ? 0 : (at + 1) % kAggregates.size()]);
}

bool TFreeForm::AskCondition(int key, QString& expression, QString& value) {
  const CatalogueField* field = catalogue_.Field(key);
  if (!field) throw Error(QString("Lauks %1 nav katalogā.").arg(key));
  TWhereForm* dialog = CheckWhereForm(this);
  dialog->FieldIsn = key;
  dialog->SetFieldName(field->shown);
  dialog->SetFieldType(field->type);
  dialog->SetExpression(expression);
  dialog->SetExample(value);
  if (!dialog->ShowModal()) return false;
  expression = dialog->GetExpression();
  value = dialog->GetExample();
  if (field->type == "D" && !value.isEmpty()) value = "'" + value + "'";
  return true;
}

void TFreeForm::AddCondition() {
  QTreeWidgetItem* field = SelectedField();
  if (!field) return;
  QString expression = "=";
  QString value;
  if (!AskCondition(*KeyOf(field), expression, value)) return;
  Append(WhereListView, {expression, value}, {}, WhereTabSheet);
}

void TFreeForm::EditCondition(QTreeWidgetItem* item) {
  const std::optional<int> key = item ? KeyOf(item) : std::nullopt;
  if (!key) return;
  QString expression = item->text(2);
  QString value = item->text(3);
  const CatalogueField* field = catalogue_.Field(*key);
  if (field && field->type == "D" && value.startsWith(u'\''))
    value = value.mid(1, value.size() - 2);
  if (!AskCondition(*key, expression, value)) return;
  item->setText(2, expression);
  item->setText(3, value);
  BringToFront(PagesPageControl, WhereTabSheet);
}

void TFreeForm::AddConnective(const QString& word) {
  if (word != "(" && WhereListView->topLevelItemCount() == 0) return;
  new QTreeWidgetItem(WhereListView, {"", "", word, ""});
}

bool TFreeForm::eventFilter(QObject* watched, QEvent* event) {
  auto* list = qobject_cast<QTreeWidget*>(watched);
  if (!list || event->type() != QEvent::KeyPress) return Window::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (list == LaukiListView) {
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    Guarded([this] { AddField(); });
    return true;
  }
  const bool control = key->modifiers() & Qt::ControlModifier;
  if (control && key->key() == Qt::Key_Up) {
    MoveListItemUp(list);
  } else if (control && key->key() == Qt::Key_Down) {
    MoveListItemDown(list);
  } else if (key->key() == Qt::Key_Delete) {
    DeleteSelectedListItem(list);
  } else {
    return false;
  }
  return true;
}

TFreeForm* CheckFreeForm(QWidget* owner) { return SingleWindow<TFreeForm>(owner); }

}  // namespace meldrux
