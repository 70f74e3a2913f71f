#include "core/ui/selection_dialog.h"

#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>

#include "platform/db/database.h"
#include "platform/host/settings.h"
#include "platform/widgets/heading.h"
#include "platform/widgets/list_items.h"

namespace meldrux {
namespace {

constexpr char kSettings[] = "Atlase";
constexpr int kEmployeeColumns = 6;
constexpr int kCalculationStateColumn = 2;

template <class Choice>
Choice ChoiceOf(const RadioGroup* group) {
  return static_cast<Choice>(group->Index());
}

}  // namespace

TFAtlase::TFAtlase(QWidget* owner) : Dialog(owner, "FAtlase", "Atlase") {
  AddPages();
  SetBody(VBox({WindowHeading("Atlase / kārtošana"), Grow(AtlasePageControl)}),
          {.accept = {.name = "AtlasitBitBtn", .text = "Atlasīt"},
           .cancel = {.name = "AtliktBitBtn", .text = "Atlikt"},
           .others = {Button({.name = "AtjaunotSpeedButton",
                              .text = "Atjaunot",
                              .icon = "view-refresh",
                              .run = [this] { CreateStrings(); }}),
                      Button({.name = "bInvert",
                              .text = "Invertēt",
                              .icon = "edit-select-invert",
                              .run = [this] { InvertPage(); }})}});
  resize(sizeHint().expandedTo({CharactersWide(this, 96), 0}));

  On(AtlasePageControl, &QTabWidget::currentChanged, this, [this] {
    if (isVisible()) PreparePage();
  });
  for (ChoiceList* list : findChildren<ChoiceList*>()) {
    On(list, &ChoiceList::TitleClicked, this, [this](int column) { SortEmployees(column); });
  }

  Refill(Order);
  Refill(Staff);
  Guarded([this] { ClearFiltr = Db().SelectValue("SELECT clear_filtr FROM n_prm").toInt() == 1; });
  FillBanks();
  const int stored = RegReadInt("SortDarb", kSettings);
  if (stored >= 0 && stored < kEmployeeColumns) SortDarb = stored;
}

void TFAtlase::AddPages() {
  const auto add = [this](const char* name, const char* title, const LayoutItem& content) {
    auto* page = Named<QWidget>(name);
    SetContent(page, content);
    AtlasePageControl->addTab(page, title);
  };
  add("KartotTabSheet", "Kārtot",
      new ChoiceList("KartotListView", {{"Nr", 5}, {"Lauka nosaukums"}}));
  add("StrvTabSheet", "Struktūrv.",
      new ChoiceList("StrvListView", {{"Struktūrvienības / nodaļas nosaukums"}}));
  add("AmatsTabSheet", "Amati",
      new ChoiceList("AmatsListView", {{"Kods", 11}, {"Amata nosaukums"}}));
  add("OtherTabSheet", "Citas ziņas", MakeOptions());
  add("AprTabSheet", "Aprēķins",
      new ChoiceList("AprListView",
                     {{"Apr.N", 8}, {"Nosaukums", 30}, {"Statuss", 20}, {"Noslēgšanas datums"}}));
  add("DarbTabSheet", "Darbinieki", MakeEmployeesPage());
  add("tsPayment", "Maksājumi", new ChoiceList("lwPayment", {{"Kods", 11}, {"Nosaukums"}}));
  add("m_pGabDarbTabSheet", "Gabaldarbi", new ChoiceList("m_pGabDarbListView", {{"Gabaldarbi"}}));
  add("m_pDarbaGrafikiTabSheet", "Darba grafiks",
      new ChoiceList("m_pDarbaGrafikiListView", {{"Darba grafiki"}}));
  AtlasePageControl->setUsesScrollButtons(false);
  ListOf(Order)->enter_checks = false;
}

RadioGroup* TFAtlase::Option(const QString& name, const QString& title, const QStringList& items) {
  auto* group = new RadioGroup(name, title, QStringList("Visi") + items);
  group->SetIndex(0);
  return group;
}

QLayout* TFAtlase::MakeOptions() {
  PensRadioGroup = Option("PensRadioGroup", " Pensionāri ", {"Pensionāri", "Pārējie"});
  AmSavRadioGroup = Option("AmSavRadioGroup", " Status ", {"Pastavīgi", "Am.savienotāji"});
  StradaRadioGroup = Option("StradaRadioGroup", " Strādā ", {"Strādājošie", "Aizgājušie"});
  DzimumsRadioGroup = Option("DzimumsRadioGroup", " Dzimums ", {"Vīrieši", "Sievietes"});
  NerezidRadioGroup = Option("NerezidRadioGroup", " Nerezidenti ", {"Nerezidenti", "Pārējie"});
  rgAgreementType = Option("rgAgreementType", "Līguma veids",
                           {"Darba līgums", "Uzņēmuma līgums", "Autoratlīdzības līgums"});

  for (DateEdit* born : {AgeNoDateTimePicker, AgeLidzDateTimePicker}) {
    born->SetDate(QDate(2000, 4, 5));
  }
  QGroupBox* age = Group(
      " Vecums ",
      Form({{"", AgeCheckBox}, {"No", AgeNoDateTimePicker}, {"Līdz", AgeLidzDateTimePicker}}));
  age->setObjectName("AgeGroupBox");
  QGroupBox* bank = Group("Bankas nosaukums", VBox({Bank_kontsComboBox, Stretch()}));
  bank->setObjectName("Bak_kontsGroupBox");

  QGridLayout* cells = Cells({{Grow(PensRadioGroup), Grow(AmSavRadioGroup), Grow(StradaRadioGroup)},
                              {DzimumsRadioGroup, NerezidRadioGroup, rgAgreementType},
                              {age}});
  cells->addWidget(bank, 2, 1, 1, 2);
  return VBox({cells, Stretch()});
}

QLayout* TFAtlase::MakeEmployeesPage() {
  DarbListView = new ChoiceList("DarbListView", {{"Tab.N", 8},
                                                 {"Uzvārds", 19},
                                                 {"Vārds", 16},
                                                 {"Zoze", 12, Qt::AlignRight},
                                                 {"Strādā no", 14, Qt::AlignHCenter},
                                                 {"Strādāja līdz", 0, Qt::AlignHCenter}});
  auto* menu = Named<QMenu>("AtlasePopupMenu", this);
  auto* either = new QActionGroup(menu);
  const auto offer = [&](const char* name, const char* text) {
    QAction* item = Action(menu, {.name = name, .text = text, .run = [this] { Refill(Staff); }});
    item->setCheckable(true);
    return either->addAction(item);
  };
  offer("m_pMItemAll", "Visi");
  m_pMItemInWork = offer("m_pMItemInWork", "Strādājošie");
  m_pMItemInWork->setChecked(true);
  DarbListView->setContextMenuPolicy(Qt::CustomContextMenu);
  On(DarbListView, &QWidget::customContextMenuRequested, this,
     [this, menu](QPoint place) { menu->popup(DarbListView->viewport()->mapToGlobal(place)); });

  ebSearch->setToolTip("Pēc Enter nospiešanas notiek meklēšana");
  ebSearch->installEventFilter(this);
  QPushButton* search =
      Button({.name = "m_pSBtnSearch", .text = "Meklēt", .icon = "edit-find", .run = [this] {
                Search();
              }});
  return VBox({HBox({"Meklēt:", Grow(ebSearch), search}), Grow(DarbListView)});
}

void TFAtlase::SetStrEnabled(QString mask) {
  constexpr int kShortestMask = 8;
  if (mask.size() < kShortestMask) mask = "111111001";
  for (int tab = 0; tab < AtlasePageControl->count(); ++tab) {
    AtlasePageControl->setTabVisible(tab, tab < mask.size() && mask[tab] != u'0');
  }
  ClearWhere();
}

void TFAtlase::SetNo_arhiva(bool arhiva) {
  if (std::exchange(No_arhiva, arhiva) != arhiva) ClearWhere();
}

void TFAtlase::SetPeriods(QDate from, QDate to) {
  if (from == period_.from && to == period_.to) return;
  period_ = {from, to};
  ClearWhere();
}

void TFAtlase::SetBank(Selection::Bank bank) {
  Bank_kontsComboBox->setCurrentIndex(static_cast<int>(bank));
  ClearWhere();
}

ChoiceList* TFAtlase::ListOf(Tab tab) const {
  return AtlasePageControl->widget(tab)->findChild<ChoiceList*>();
}

SelectionChoices TFAtlase::ChoicesOf(Tab tab) const {
  switch (tab) {
    case Order:
      return SortFieldChoices();
    case Units:
      return UnitChoices();
    case Positions:
      return PositionChoices();
    case Calculations:
      return No_arhiva ? ClosedCalculationChoices(period_) : OpenCalculationChoices();
    case Staff:
      return EmployeeChoices(!m_pMItemInWork->isChecked());
    case PayCodes:
      return PayCodeChoices();
    case Piecework:
      return PieceworkChoices();
    case Schedules:
      return ScheduleChoices();
    default:
      return {};
  }
}

void TFAtlase::Refill(Tab tab) {
  ChoiceList* list = ListOf(tab);
  list->Fill(ChoicesOf(tab));
  if (tab == Calculations)
    list->SetTitle(kCalculationStateColumn, No_arhiva ? "Datums" : "Statuss");
  if (tab == Staff && SortDarb >= 0) list->SortBy(SortDarb);
}

void TFAtlase::FillBanks() {
  const QString shown = Bank_kontsComboBox->currentText();
  Bank_kontsComboBox->clear();
  Bank_kontsComboBox->addItems({"- Visi", "- Ar bankas atribūtiem", "- Bez bankas atribūtiem"});
  Guarded([this] {
    for (const SelectionChoice& bank : BankChoices()) {
      Bank_kontsComboBox->addItem(bank.item.name, bank.item.key);
    }
  });
  if (!shown.isEmpty()) Bank_kontsComboBox->setCurrentText(shown);
}

void TFAtlase::CreateStrings() {
  ClearWhere();
  for (RadioGroup* option : findChildren<RadioGroup*>()) option->SetIndex(0);
  AgeCheckBox->setChecked(false);
  for (const Tab tab : {Units, Positions, Staff, Calculations, PayCodes, Piecework, Schedules}) {
    if (IsOffered(tab) && ListOf(tab)->Count() > 0) Refill(tab);
  }
}

void TFAtlase::OnShow() {
  if (SortDarb >= 0) DarbListView->SortBy(SortDarb);
  FillBanks();
  Guarded([this] { PreparePage(); });
}

// A list is read when its page is first seen, and keeps its checks from then on.
void TFAtlase::PreparePage() {
  constexpr int kFewEmployees = 3;
  const auto tab = static_cast<Tab>(AtlasePageControl->currentIndex());
  if (tab == Order) {
    QTreeWidgetItem* by_name =
        ListOf(tab)->topLevelItem(static_cast<int>(Selection::SortField::Name));
    if (ListOf(tab)->Checked().empty()) by_name->setCheckState(0, Qt::Checked);
  } else if (tab == Staff) {
    if (DarbListView->Count() < kFewEmployees) {
      m_pMItemInWork->setChecked(true);
      Refill(tab);
    }
    ebSearch->setFocus();
  } else if (tab == Calculations || (tab != Other && ListOf(tab)->Count() == 0)) {
    Refill(tab);
  }
}

void TFAtlase::InvertPage() {
  const auto tab = static_cast<Tab>(AtlasePageControl->currentIndex());
  if (tab != Other && tab != Piecework && tab != Schedules) ToggleListChecks(ListOf(tab));
}

void TFAtlase::SortEmployees(int column) {
  SortDarb = column;
  RegWriteInt(SortDarb, "SortDarb", kSettings);
  DarbListView->SortBy(SortDarb);
}

void TFAtlase::Search() {
  // Until a title is clicked, the list stands in the order of the surnames.
  constexpr int kSurnameColumn = 1;
  DarbListView->GoTo(SortDarb >= 0 ? SortDarb : kSurnameColumn, ebSearch->text());
}

bool TFAtlase::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ebSearch && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Search();
      return true;
    }
  }
  return Dialog::eventFilter(watched, event);
}

Selection TFAtlase::Read() {
  const auto checked = [this](Tab tab) {
    return IsOffered(tab) ? ListOf(tab)->Checked() : Selection::Items();
  };
  Selection selection{.units = checked(Units),
                      .positions = checked(Positions),
                      .employees = checked(Staff),
                      .calculations = checked(Calculations),
                      .pay_codes = checked(PayCodes),
                      .piecework = checked(Piecework),
                      .schedules = checked(Schedules),
                      .period = period_};
  if (IsOffered(Other)) ReadOptions(selection);
  for (const Selection::Item& field : ListOf(Order)->Checked()) {
    selection.order.insert(static_cast<Selection::SortField>(field.key));
  }
  return selection;
}

void TFAtlase::ReadOptions(Selection& selection) {
  selection.pension = ChoiceOf<Selection::Pension>(PensRadioGroup);
  selection.status = ChoiceOf<Selection::Status>(AmSavRadioGroup);
  selection.employment = ChoiceOf<Selection::Employment>(StradaRadioGroup);
  selection.sex = ChoiceOf<Selection::Sex>(DzimumsRadioGroup);
  selection.residence = ChoiceOf<Selection::Residence>(NerezidRadioGroup);
  selection.agreement = ChoiceOf<Selection::Agreement>(rgAgreementType);
  selection.bank = std::min(static_cast<Selection::Bank>(Bank_kontsComboBox->currentIndex()),
                            Selection::Bank::One);
  selection.one_bank = {Bank_kontsComboBox->currentData().toInt(),
                        Bank_kontsComboBox->currentText()};
  if (AgeCheckBox->isChecked()) {
    selection.born = {AgeNoDateTimePicker->Date(), AgeLidzDateTimePicker->Date()};
    if (selection.born->from.isNull() || selection.born->to.isNull()) {
      throw Error("Vecuma atlasei jānorāda abi datumi!");
    }
  }
}

bool TFAtlase::OnAccept() {
  confirmed_ = Read();
  return true;
}

Selection TFAtlase::Chosen() {
  if (!confirmed_ || confirmed_->GetWhere("", TableSet::OpenMonth).isEmpty()) confirmed_ = Read();
  return *confirmed_;
}

TFAtlase* CheckAtlaseForm(const QString& mask, bool arhiva, QDate from, QDate to) {
  TFAtlase* dialog = CheckAtlaseForm();
  dialog->SetNo_arhiva(arhiva);
  dialog->SetPeriods(from, to);
  dialog->SetStrEnabled(mask);
  if (dialog->ClearFiltr) dialog->CreateStrings();
  return dialog;
}

}  // namespace meldrux
