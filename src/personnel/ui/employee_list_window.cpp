#include "personnel/ui/employee_list_window.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStackedWidget>

#include "core/rights.h"
#include "core/ui/not_included.h"
#include "core/ui/search_edit.h"
#include "events/ui/launchers.h"
#include "payroll/ui/launchers.h"
#include "personnel/ui/employee_card.h"
#include "personnel/ui/employee_controls.h"
#include "personnel/ui/launchers.h"
#include "personnel/ui/pay_range_dialog.h"
#include "personnel/ui/vacation_view.h"
#include "platform/widgets/event_handler.h"

namespace meldrux {

// A window that follows the current employee, and the button that shows and hides it.
struct TKadriForm::Companion {
  const char* button;
  const char* text;
  const char* icon;
  Window* (*launch)(QWidget* owner);  // Null when the program lacks the window.
  std::optional<Right> right;
};

namespace {

constexpr char kSalaryField[] = "VUDU3";
constexpr int kEventRegister = 1;  // Its place among the companions.

std::vector<GridColumn> DataColumns() {
  return {{.field = kSalaryField, .title = "Zoze", .width = 10, .align = Qt::AlignRight},
          {"FULL_NAME", "Vards, Uzvārds"},
          {.field = "UZVARDS", .title = "Uzvārds", .visible = false},
          {.field = "VARDS", .title = "Vārds", .visible = false},
          {"TAB_NR", "Tab. nr."},
          {"STRVNOS", "Struktūrvienība"},
          {"DZG", "Dzimšanas datums"},
          {"FIN_KODS", "Finansu insp. kods"},
          {"VS", "Dzimis"},
          {"TL", "Tarifa likme"},
          {"DAT_NO", "Strādā no"},
          {"DAT_LIDZ", "Strādāja līdz"},
          {"SUMMA_IZM", "Summa izmaksai"},
          {"PER_KODS", "Personas kods"},
          {"ADR_STREET", "Adrese"},
          {"TELEFONS", "Telefons"},
          {"IESN_GRAM", "Iesniedza grāmatiņu"},
          {"VIRSST_FROM", "Virsstundu periods no"},
          {"VIRSST_TO", "Virsstundu periods līdz"},
          {"DGRNOS", "Darba grafiks"},
          {"AMATSNOS", "Amats"}};
}

QPushButton* Toggle(const Command& command) {
  QPushButton* button = Button(command);
  button->setCheckable(true);
  return button;
}

bool IsEnter(const QKeyEvent& press) {
  return press.key() == Qt::Key_Return || press.key() == Qt::Key_Enter;
}

}  // namespace

TKadriForm::TKadriForm(QWidget* owner)
    : Window(owner, "KadriForm", "Darbinieku saraksts"),
      grid_(new DbGrid("KadriDBGrid", CurrentEmployee(), DataColumns())),
      vacations_(new VacationView([this] { return filter_; })),
      views_(new QStackedWidget),
      search_(new SearchEdit("MekletEdit", CurrentEmployee(), "UZVARDS")),
      column_menu_(Named<QMenu>("ColumnsPM", this)),
      groups_(new QActionGroup(this)) {
  setWindowFlag(Qt::WindowMinMaxButtonsHint);
  views_->addWidget(MakeDataView());
  views_->addWidget(vacations_);
  SetContent(this, VBox({MakeTopBar(), Grow(views_)}));
  MakeSelectionMenu();
  resize(CharactersWide(this, 130), fontMetrics().height() * 34);
  RememberPlacement(Placement::PositionAndSize);
  grid_->RememberLayout();

  if (const auto group = StoredEmployeeGroup()) {
    filter_.group = *group;
    StoreEmployeeGroup(*group);
    ShowSelection();
  }
  // The companions come up after the list, and so in front of it.
  On(this, &Window::VisibilityChanged, this, [this](bool visible) {
    for (CompanionButton& companion : companions_) {
      if (visible && companion.button->isChecked()) ShowCompanion(companion, true);
    }
  });
}

QLayout* TKadriForm::MakeTopBar() {
  OnEvent<QKeyEvent>(search_, QEvent::KeyPress, [this](auto& press) { return SearchKey(press); });

  QPushButton* data = Toggle(
      {.name = "DatiSB", .text = "Darbinieku dati", .icon = "view-list-details", .run = [this] {
         ShowView(views_->widget(0));
       }});
  QPushButton* schedule = Toggle(
      {.name = "GrafiksSB", .text = "Atvaļinājumu grafiks", .icon = "view-calendar", .run = [this] {
         ShowView(vacations_);
       }});
  auto* one_view = new QButtonGroup(this);
  one_view->addButton(data);
  one_view->addButton(schedule);
  data->setChecked(true);
  return HBox({Grow(Form({{"&Meklēt", search_}})), Stretch(), data, schedule});
}

QWidget* TKadriForm::MakeDataView() {
  // In the order in which they are closed.
  static constexpr Companion kCompanions[] = {
      {"KarteSB", "&Kartīte", "user-identity", CheckKarteForm},
      {"IzmSB", "&Izmaiņas", "view-calendar-list",
       [](QWidget* owner) -> Window* { return CheckIzmForm(owner); }},
      {"AprSB", "Ap&rēķins", "accessories-calculator", CheckAprForm},
      {"ArhSB", "Ar&hīvs", "view-history", CheckArhForm, Right::Archive}};

  QBoxLayout* buttons = HBox({});
  for (const Companion& kind : kCompanions) {
    const auto toggle = [this, index = companions_.size()] {
      ShowCompanion(companions_[index], companions_[index].button->isChecked());
    };
    QPushButton* button =
        Toggle({.name = kind.button, .text = kind.text, .icon = kind.icon, .run = toggle});
    companions_.push_back({&kind, button});
    buttons->addWidget(button);
  }
  buttons->addStretch();

  On(grid_, &DbGrid::TitleClicked, this, [this](const QString& field) { SortBy(field); });
  OnEvent<QKeyEvent>(grid_, QEvent::KeyPress, [this](auto& press) { return GridKey(press); });
  OnDoubleClick(grid_->viewport(), [this] { ShowColumnMenu(); });
  return Panel(VBox({Grow(grid_), buttons}));
}

void TKadriForm::MakeSelectionMenu() {
  const auto add = [this](QMenu* menu, const char* name, const char* text, EmployeeGroup group) {
    QAction* item =
        Action(menu, {.name = name, .text = text, .run = [this, group] { ApplySelection(group); }});
    item->setCheckable(true);
    item->setChecked(group == filter_.group);
    item->setData(static_cast<int>(group));
    groups_->addAction(item);
  };
  auto* menu = Named<QMenu>("AtlasePM", this);
  add(menu, "VisiMenuItem", "Visi", EmployeeGroup::All);
  QMenu* working = menu->addMenu("Strādājošie");
  add(working, "StradajosieMenuItem", "Visi", EmployeeGroup::Working);
  QMenu* calculated = working->addMenu("Ir aprēķināts");
  add(calculated, "AprekinatiMenuItem", "Visi", EmployeeGroup::Calculated);
  add(calculated, "BrutoMenuItem", "Bruto alga no ... līdz ...", EmployeeGroup::GrossPayRange);
  add(calculated, "NetoMenuItem", "Neto alga no ... līdz ...", EmployeeGroup::NetPayRange);
  add(working, "NeaprekinatiMenuItem", "Nav aprēķināts", EmployeeGroup::NotCalculated);
  add(menu, "AizgajusieMenuItem", "Aizgājušie", EmployeeGroup::Departed);

  for (DbGrid* grid : {grid_, vacations_->Grid()}) {
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, menu,
            [=](QPoint place) { menu->popup(grid->viewport()->mapToGlobal(place)); });
  }
}

// Showing and closing

void TKadriForm::OnShow() {
  ListEmployees(filter_, order_, /*key=*/0);
  if (views_->currentWidget() == vacations_) vacations_->Reload();
  if (!HasRight(Right::SeeSalary)) grid_->SetColumnVisible(kSalaryField, false);
  CreateCompanions();
  search_->setFocus();
}

void TKadriForm::OnActivate() { CurrentEmployee().Open(); }

bool TKadriForm::CanClose() {
  // Their buttons stay down, so they come back with the list.
  const QScopedValueRollback closing(closing_, true);
  if (std::ranges::all_of(companions_, CloseFormIfVisible, &CompanionButton::window)) return true;
  for (const auto& [kind, button, window] : companions_) {
    button->setChecked(window && window->isVisible());
  }
  return false;
}

void TKadriForm::OnHide() { CurrentEmployee().Close(); }

// What is listed

void TKadriForm::ApplySelection(EmployeeGroup group) {
  const auto show_what_is_listed = qScopeGuard([this] { ShowSelection(); });
  CurrentEmployee().FinishEditing();
  StoreEmployeeGroup(group);
  const EmployeeListFilter chosen{.group = group};
  filter_ = chosen.HasRange() ? AskPayRange(this, group).value_or(filter_) : chosen;
  CreateKadriQuery();
}

void TKadriForm::ShowSelection() {
  setWindowTitle(filter_.Caption());
  for (QAction* item : groups_->actions()) {
    if (item->data() == static_cast<int>(filter_.group)) item->setChecked(true);
  }
}

void TKadriForm::CreateKadriQuery() {
  CurrentEmployee().FinishEditing();
  ListEmployees(filter_, order_, CurrentEmployee().Key());
  if (views_->currentWidget() == vacations_) vacations_->Reload();
}

void TKadriForm::SortBy(const QString& field) {
  // The header has moved its mark already, though the user may yet refuse to leave his edit.
  const auto mark = qScopeGuard([this] {
    grid_->ShowSorting(sort_field_,
                       order_.IsDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
  });
  CurrentEmployee().FinishEditing();
  order_.SortBy(field);
  sort_field_ = field;
  CreateKadriQuery();
}

void TKadriForm::ShowView(QWidget* view) {
  views_->setCurrentWidget(view);
  CreateKadriQuery();
}

void TKadriForm::ShowColumnMenu() {
  column_menu_->clear();
  const QHeaderView* header = grid_->horizontalHeader();
  for (int place = 0; place < header->count(); ++place) {
    const int index = header->logicalIndex(place);
    const GridColumn& column = grid_->GridColumns()[index];
    if (column.field == kSalaryField && !HasRight(Right::SeeSalary)) continue;
    QAction* item = column_menu_->addAction(column.title);
    item->setCheckable(true);
    item->setChecked(!grid_->isColumnHidden(index));
    connect(item, &QAction::toggled, grid_,
            [this, index](bool shown) { grid_->setColumnHidden(index, !shown); });
  }
  column_menu_->popup(QCursor::pos());
}

// Searching

bool TKadriForm::SearchKey(const QKeyEvent& press) {
  if (!IsEnter(press)) return false;
  search_->Search();
  (views_->currentWidget() == vacations_ ? vacations_->Grid() : grid_)->setFocus();
  return true;
}

bool TKadriForm::GridKey(const QKeyEvent& press) {
  if (IsEnter(press)) {
    ShowCompanion(companions_[kEventRegister], true);
    return true;
  }
  return search_->StartWith(press);
}

// The companions

void TKadriForm::CreateCompanions() {
  for (CompanionButton& companion : companions_) {
    if (companion.window || !companion.kind->launch) continue;
    companion.window = companion.kind->launch(parentWidget());
    On(companion.window.data(), &Window::VisibilityChanged, this,
       [this, button = companion.button](bool visible) {
         if (!closing_) button->setChecked(visible);
       });
  }
}

void TKadriForm::ShowCompanion(CompanionButton& companion, bool shown) {
  const auto show_outcome = qScopeGuard([&companion] {
    companion.button->setChecked(companion.window && companion.window->isVisible());
  });
  if (companion.kind->right && !HasRight(*companion.kind->right)) return;
  if (!companion.window) return ShowNotIncluded(companion.kind->text);
  shown ? companion.window->Show() : void(companion.window->close());
}

Window* CheckKadriForm(QWidget* owner) { return SingleWindow<TKadriForm>(owner); }

void ListAllEmployees() {
  if (TKadriForm* list = ExistingWindow<TKadriForm>()) list->ApplySelection(EmployeeGroup::All);
}

}  // namespace meldrux
