// Events of one kind, entered for employee after employee from one list.

#include <QActionGroup>
#include <QKeyEvent>

#include "core/month_hold.h"
#include "core/ui/search_edit.h"
#include "events/quick_entry.h"
#include "events/ui/launchers.h"
#include "platform/host/settings.h"
#include "platform/widgets/event_handler.h"

namespace meldrux {
namespace {

constexpr char kSection[] = "Klasif";
constexpr char kKindSetting[] = "IsIm";
constexpr char kGroupSetting[] = "KadriAtlase";
constexpr char kPayCodeSetting[] = "KadriAtlaseSifrs";
constexpr char kItemSetting[] = "KadriAtlaseGabDarbs";
constexpr char kUnitFilterSetting[] = "KadriAtlaseDept";
constexpr int kNone = -1;

// A list of keys with their names. Its first, empty item stands for none.
class KeyList : public QComboBox {
 public:
  explicit KeyList(const QString& name) {
    setObjectName(name);
    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(24);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMaxVisibleItems(20);
  }

  // Gives the key that is then chosen: none when the rows lack `key`.
  std::optional<int> Fill(const Rows& rows, std::optional<int> key) {
    clear();
    addItem({});
    for (const Param& choice : ChoicesOf(rows)) addItem(choice.name, choice.value);
    setCurrentIndex(key ? std::max(findData(*key), 0) : 0);
    setEnabled(!rows.empty());
    return Key();
  }

  std::optional<int> Key() const {
    return currentIndex() > 0 ? std::optional(currentData().toInt()) : std::nullopt;
  }
};

class TAtrIevadsForm : public Window {
 public:
  explicit TAtrIevadsForm(QWidget* owner);

 private:
  void OnShow() override;
  void OnHide() override;

  QLayout* MakeFilterBar();
  void MakeSelectionMenu();
  bool GridKey(const QKeyEvent& press);

  void TakeKind();
  void FillPayCodeList();
  void FillPieceworkList();
  void ApplySelection(EmployeeGroup group);
  void ShowSelectionCaption();
  void ApplyDeptFilter();
  void ShowRows(int employee = 0);

  void OpenOrCreate();
  void Create(std::optional<int> piecework_item);
  void DeleteCurrent();
  TIzmForm& Register() const { return *CheckIzmForm(parentWidget()); }

  DataSet Query;
  QuickEntryFilter filter_;

  KeyList* kinds_ = new KeyList("IzmVeidsDBLookupComboBox");
  KeyList* pay_codes_ = new KeyList("m_DBCBoxSifrs");
  KeyList* items_ = new KeyList("m_DBCBoxGabDarbs");
  KeyList* units_ = new KeyList("cmbStrv");
  SearchEdit* search_ = new SearchEdit("SeekE", Query, "UZVARDS");
  QLabel* total_ = Named<QLabel>("m_lbIzmSumma");
  QLabel* total1_ = Named<QLabel>("m_lbIzmSumma1");
  DbGrid* grid_;
  QAction* unit_filter_ = nullptr;
};

TAtrIevadsForm::TAtrIevadsForm(QWidget* owner)
    : Window(owner, "AtrIevadsForm", "Darbinieku saraksts"),
      grid_(new DbGrid("AtrIevadsDBGrid", Query,
                       {{.field = "VARDS", .title = "Vārds", .width = 14},
                        {.field = "UZVARDS", .title = "Uzvārds", .width = 18},
                        {.field = "SUMMA", .title = "Summa", .width = 10, .mask = "0.00"},
                        {.field = "DAT_S", .title = "Sākuma datums"},
                        {.field = "DAT_B", .title = "Beigu datums"},
                        {.field = "IZM_TEXT", .title = "Izmaiņu teksts", .width = 52}})) {
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  SetContent(this, VBox({MakeFilterBar(), Grow(grid_),
                         HBox({"Kopējā summa", Grow(total_), "Kopējā summa1", Grow(total1_),
                               "Enter - atvērt, Insert - jauns, Delete - dzēst"})}));
  On(grid_, &DbGrid::RowActivated, this, [this] { OpenOrCreate(); });
  On(search_, &QLineEdit::returnPressed, this, [this] { OpenOrCreate(); });
  OnEvent<QKeyEvent>(grid_, QEvent::KeyPress, [this](auto& press) { return GridKey(press); });
  grid_->setTabKeyNavigation(false);

  // What the lists turn out not to offer is dropped when they are filled.
  filter_ = {.kind = static_cast<EventKind>(RegReadInt(kKindSetting, kSection)),
             .pay_code = RegReadInt(kPayCodeSetting, kSection),
             .piecework_item = RegReadInt(kItemSetting, kSection),
             .group = static_cast<EmployeeGroup>(std::max(RegReadInt(kGroupSetting, kSection), 0))};
  if (filter_.group != EmployeeGroup::All) ShowSelectionCaption();
  MakeSelectionMenu();

  resize(CharactersWide(this, 136), fontMetrics().height() * 34);
  RememberPlacement(Placement::PositionAndSize);
  grid_->RememberLayout();
}

QLayout* TAtrIevadsForm::MakeFilterBar() {
  On(kinds_, &QComboBox::activated, this, [this] {
    const auto before = filter_.kind;
    TakeKind();
    if (filter_.kind == before) return ShowRows(Query.Key());
    filter_.pay_code = filter_.piecework_item = std::nullopt;
    FillPayCodeList();
    ShowRows();
  });
  On(pay_codes_, &QComboBox::activated, this, [this] {
    if (pay_codes_->Key() == filter_.pay_code) return;
    filter_.pay_code = pay_codes_->Key();
    if (filter_.pay_code) filter_.piecework_item.reset();
    FillPieceworkList();
    ShowRows();
  });
  On(items_, &QComboBox::activated, this, [this] {
    filter_.piecework_item = items_->Key();
    ShowRows();
  });
  On(units_, &QComboBox::activated, this, [this] { ApplyDeptFilter(); });
  units_->setToolTip("Atlasi ieslēdz saraksta izvēlnē: \"Pēc struktūrvienībām\"");

  return HBox({Grow(Form({{"Izmaiņas veids", kinds_}, {"&Meklēt", search_}})),
               Grow(Form({{"Šifrs", pay_codes_}, {"Gabaldarbs", items_}})),
               Grow(Form({{"Struktūrvienība", units_}}))});
}

void TAtrIevadsForm::MakeSelectionMenu() {
  auto* groups = new QActionGroup(this);
  const auto add = [&](QMenu* menu, const char* text, EmployeeGroup group) {
    QAction* item = groups->addAction(menu->addAction(text));
    item->setCheckable(true);
    item->setChecked(group == filter_.group);
    On(item, &QAction::triggered, this, [this, group] { ApplySelection(group); });
  };
  auto* menu = Named<QMenu>("AtlasePopupMenu", this);
  add(menu, "Visi", EmployeeGroup::All);
  QMenu* working = menu->addMenu("Strādājošie");
  add(working, "Visi", EmployeeGroup::Working);
  add(working, "Ir aprēķināts", EmployeeGroup::Calculated);
  add(working, "Nav aprēķināts", EmployeeGroup::NotCalculated);
  add(menu, "Aizgājušie", EmployeeGroup::Departed);

  menu->addSeparator();
  unit_filter_ = menu->addAction("Pēc struktūrvienībām");
  unit_filter_->setCheckable(true);
  On(unit_filter_, &QAction::toggled, this, [this](bool on) {
    RegWriteInt(on, kUnitFilterSetting, kSection);
    ApplyDeptFilter();
  });

  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_, &QWidget::customContextMenuRequested, menu,
          [this, menu](QPoint place) { menu->popup(grid_->viewport()->mapToGlobal(place)); });
}

bool TAtrIevadsForm::GridKey(const QKeyEvent& press) {
  switch (press.key()) {
    case Qt::Key_Insert:
      Create(std::nullopt);
      return true;
    case Qt::Key_Delete:
      DeleteCurrent();
      return true;
    default:
      return press.text() != "0" && search_->StartWith(press);
  }
}

void TAtrIevadsForm::OnShow() {
  units_->Fill(Db().Select("SELECT ISN, STRV_NOS FROM N_STRV ORDER BY STRV_NOS"), units_->Key());
  kinds_->Fill(Db().Select("SELECT ISN, NOS FROM N_IM ORDER BY NOS"),
               filter_.kind ? static_cast<int>(*filter_.kind) : kNone);
  TakeKind();
  FillPayCodeList();
  ShowRows(Query.Key());
  filter_.kind ? grid_->setFocus() : kinds_->setFocus();
}

void TAtrIevadsForm::OnHide() {
  if (const auto kind = kinds_->Key()) RegWriteInt(*kind, kKindSetting, kSection);
  RegWriteInt(filter_.pay_code.value_or(kNone), kPayCodeSetting, kSection);
  RegWriteInt(filter_.piecework_item.value_or(kNone), kItemSetting, kSection);
}

// What is listed

void TAtrIevadsForm::TakeKind() {
  const auto key = kinds_->Key();
  filter_.kind = key ? std::optional(static_cast<EventKind>(*key)) : std::nullopt;
}

void TAtrIevadsForm::FillPayCodeList() {
  filter_.pay_code = pay_codes_->Fill(QuickEntryPayCodes(filter_), filter_.pay_code);
  FillPieceworkList();
}

void TAtrIevadsForm::FillPieceworkList() {
  filter_.piecework_item = items_->Fill(QuickEntryPieceworkItems(filter_), filter_.piecework_item);
}

void TAtrIevadsForm::ApplySelection(EmployeeGroup group) {
  if (group != filter_.group) {
    filter_.group = group;
    StoreEmployeeGroup(group);
    ShowSelectionCaption();
  }
  ShowRows();
}

// The employee list's pay ranges have no caption here.
void TAtrIevadsForm::ShowSelectionCaption() {
  static const QStringList kCaptions = {
      "Ātrais ievads - visi darbinieki", "Ātrais ievads - strādājošie",
      "Ātrais ievads - strādājošie, ir aprēķināts", "Ātrais ievads - strādājošie, nav aprēķināts",
      "Ātrais ievads - aizgājušie"};
  setWindowTitle(kCaptions.value(static_cast<int>(filter_.group), windowTitle()));
}

// With no unit chosen, the filter lets nobody through.
void TAtrIevadsForm::ApplyDeptFilter() {
  filter_.unit =
      unit_filter_->isChecked() ? std::optional(units_->Key().value_or(0)) : std::nullopt;
  ShowRows();
}

void TAtrIevadsForm::ShowRows(int employee) {
  BuildQuickEntryQuery(Query, filter_, employee);
  total_->setText(QuickEntryTotal(Query, "SUMMA"));
  total1_->setText(QuickEntryTotal(Query, "SUMMA1"));
}

// The events. The register tests the rights, and does the work.

void TAtrIevadsForm::OpenOrCreate() {
  if (Query.IsNull("ISIZM")) return Create(filter_.piecework_item);
  Register().IzmEdit(Query.Int("ISIZM"), Query.Key(), Query.Date("DATUMS"));
  ShowRows(Query.Key());
}

void TAtrIevadsForm::Create(std::optional<int> piecework_item) {
  if (Query.IsEmpty()) return;
  Register().IzmNew(*filter_.kind, Query.Key(),
                    {.pay_code = filter_.pay_code.value_or(kNone),
                     .piecework_item = piecework_item.value_or(kNone)});
  ShowRows(Query.Key());
}

void TAtrIevadsForm::DeleteCurrent() {
  if (Query.IsNull("ISIZM")) return;
  const int employee = Query.Key();
  try {
    if (Register().IzmDelete(Query.Int("ISIZM"), "Dzēst ierakstu?", Query.Date("DATUMS"))) {
      ShowRows(employee);
    }
  } catch (const MonthClosedForEntry&) {
    ShowRows(employee);  // Of the month now open.
    throw;
  }
}

}  // namespace

Window* CheckAtrIevadsForm(QWidget* owner) { return SingleWindow<TAtrIevadsForm>(owner); }

}  // namespace meldrux
