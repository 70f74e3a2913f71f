#include "payroll/ui/archive_window.h"

#include <QMenu>

#include "core/currency.h"
#include "core/data_module.h"
#include "core/month_rates.h"
#include "core/rights.h"
#include "payroll/closed_months.h"
#include "payroll/pay_lines.h"
#include "payroll/ui/archive_card.h"
#include "payroll/ui/launchers.h"
#include "platform/host/prompts.h"
#include "platform/host/settings.h"

namespace meldrux {
namespace {

constexpr char kSection[] = "Arhivs";
constexpr int kStaysOnTop = 3;
constexpr char kNoArchive[] = "Nav arhīva kartītes!";

DataSet& Employees() { return DataUnitXE().KadriQuery; }

bool May(Access access) { return HasRight(Right::Archive, access); }

}  // namespace

TArhForm::TArhForm(QWidget* owner)
    : Window(owner, "ArhForm", "Arhīvs"),
      ArhQuery({.sql = R"(
          SELECT A_ARCPRM.MEN_B, A_ARCPRM.MEN_S, A_ARC.ISKADRI, A_ARC.ISN, A_ARC.SUMMA_IZM
          FROM A_ARC JOIN A_ARCPRM ON A_ARCPRM.ISN = A_ARC.ISARCPRM
          WHERE A_ARC.ISKADRI = :ISN ORDER BY A_ARCPRM.MEN_S DESC)"}),
      ArhAprQuery({.sql = ArchivedLinesSql()}),
      ArhAprSumQuery({.sql = ArchivedLineSumsSql()}),
      ArhIzmQuery({.sql = R"(
          SELECT A_IZM.ISN, N_IM.NOS, A_IZM.IZM_TEXT FROM A_IZM
          LEFT JOIN N_IM ON N_IM.ISN = A_IZM.ISIM
          WHERE A_IZM.ISKADRI = :ISKADRI AND A_IZM.DAT_S <= :MEN_B AND A_IZM.DAT_B >= :MEN_S
          ORDER BY N_IM.NOS, A_IZM.IZM_TEXT)"}),
      lines_(
          new PayLinesView(ArhAprQuery, ArhAprSumQuery, "ArcSummasDBGrid", "ArcSummas_SumDBGrid")) {
  setWindowFlag(Qt::WindowMinMaxButtonsHint);
  ArhQuery.SetMaster(&Employees());
  ArhQuery.Options("SUMMA_IZM").mask = "0.00";
  ArhAprQuery.SetMaster(&ArhQuery);
  ArhAprSumQuery.SetMaster(&ArhQuery);
  ArhIzmQuery.SetMaster(&ArhQuery);
  On(&ArhQuery, &DataSet::CurrentChanged, this, [this] {
    if (isVisible()) ShowCurrency();
  });

  auto* name = new DbText(Employees(), "FULL_NAME");
  auto* number = new DbText(Employees(), "TAB_NR");
  name->setObjectName("FULL_NAME");
  number->setObjectName("Tab_nr");
  QFont bold = name->font();
  bold.setBold(true);
  name->setFont(bold);
  auto* paid = new DbText(ArhQuery, "SUMMA_IZM");
  paid->setObjectName("SUMMA_IZM");
  lines_->AddBesideLines(MakeLineButtons());
  MakeLinePopupMenu();
  On(lines_->Detailed(), &DbGrid::RowActivated, this, [this] { EditLine(); });

  QWidget* right =
      Panel(VBox({HBox({name, number, Stretch()}), Grow(lines_),
                  HBox({"Izmaksāta summa ...............", paid, ValutaLabel, Stretch()})}));
  splitter_->addWidget(MakeMonthList());
  splitter_->addWidget(right);
  splitter_->setStretchFactor(1, 1);
  SetContent(this, Grow(splitter_));

  resize(CharactersWide(this, 120), fontMetrics().height() * 30);
  RememberPlacement(Placement::PositionAndSize);
  const int stored = RegReadInt("ArcMenDBGridWidth", kSection);
  const int list_width = stored > 0 ? stored : CharactersWide(this, 16);
  splitter_->setSizes({list_width, width() - list_width});
  if (RegValueExists("ArhFormStyle", kSection)) {
    SetStayOnTop(RegReadInt("ArhFormStyle", kSection) == kStaysOnTop);
  }
  lines_->RestoreTab("ArhAprSelTab", kSection);
}

TArhForm::~TArhForm() { RegWriteInt(splitter_->sizes().value(0), "ArcMenDBGridWidth", kSection); }

QWidget* TArhForm::MakeMonthList() {
  ArcMenDBGrid = new DbGrid("ArcMenDBGrid", ArhQuery, {{.field = "MEN_S", .title = "Mēnesis"}});
  ArcMenDBGrid->RememberLayout();
  auto* menu = Named<QMenu>("ArcMenPM", this);
  menu->addAction(
      Action(this, {.name = "ArcMenJauns", .text = "&Jauns", .icon = "list-add", .run = [this] {
                      AddToMonth();
                    }}));
  menu->addAction(
      Action(this, {.name = "ArcMenDzest", .text = "Dzēst", .icon = "edit-delete", .run = [this] {
                      DeleteMonth();
                    }}));
  menu->addSeparator();
  menu->addAction(Action(menu, {.name = "ArcMenAtlikt", .text = "Atlikt", .run = [] {}}));
  ArcMenDBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  On(ArcMenDBGrid, &QWidget::customContextMenuRequested, this,
     [this, menu](const QPoint& at) { menu->popup(ArcMenDBGrid->mapToGlobal(at)); });
  return ArcMenDBGrid;
}

QWidget* TArhForm::MakeLineButtons() {
  KarteSB = IconButton({.name = "KarteSB", .icon = "user-identity", .hint = "Arhīva kartīte"});
  KarteSB->setCheckable(true);
  On(KarteSB, &QToolButton::clicked, this, [this](bool down) { ShowCard(down); });
  return Panel(VBox({IconButton({.name = "JaunsSB",
                                 .icon = "list-add",
                                 .hint = "Jauns šifrs",
                                 .run = [this] { NewLine(); }}),
                     IconButton({.name = "LabotSB",
                                 .icon = "document-edit",
                                 .hint = "Saglabāt izmaiņas",
                                 .run = [this] { EditLine(); }}),
                     IconButton({.name = "DzestSB",
                                 .icon = "edit-delete",
                                 .hint = "Dzēst ierakstu",
                                 .run = [this] { DeleteLine(); }}),
                     KarteSB,
                     IconButton({.name = "ParlasitSB",
                                 .icon = "view-refresh",
                                 .hint = "Pārlasīt",
                                 .run = [this] { Reread(); }}),
                     Stretch()}));
}

void TArhForm::MakeLinePopupMenu() {
  auto* menu = Named<QMenu>("ArhAprPM", this);
  const auto add = [&](const char* name, const char* text, const char* icon, QKeySequence key,
                       std::function<void()> run) {
    menu->addAction(Action(
        this, {.name = name, .text = text, .icon = icon, .key = key, .run = std::move(run)}));
  };
  add("Jauns1", "Jauns", "list-add", {}, [this] { NewLine(); });
  add("Labot1", "Labot", "document-edit", {}, [this] { EditLine(); });
  add("Dzest1", "Dzēst", "edit-delete", {}, [this] { DeleteLine(); });
  menu->addSeparator();
  add("Iepriekjaisdarbinieks1", "Iepriekšējais darbinieks", "go-previous", Qt::Key_PageUp,
      [] { Employees().Prior(); });
  add("Nkoaisdarbinieks1", "Nākošais darbinieks", "go-next", Qt::Key_PageDown,
      [] { Employees().Next(); });
  lines_->Detailed()->setContextMenuPolicy(Qt::CustomContextMenu);
  On(lines_->Detailed(), &QWidget::customContextMenuRequested, this,
     [this, menu](const QPoint& at) { menu->popup(lines_->Detailed()->mapToGlobal(at)); });
}

void TArhForm::OnShow() {
  Employees().Open();
  ShowMonths();
  if (ArhKarteForm) KarteSB->setChecked(ArhKarteForm->isVisible());
}

bool TArhForm::CanClose() { return CloseFormIfVisible(ArhKarteForm); }

void TArhForm::OnHide() {
  if (ArhKarteForm && ArhKarteForm->isVisible()) ArhKarteForm->hide();
  for (DataSet* rows : {&ArhIzmQuery, &ArhAprSumQuery, &ArhAprQuery, &ArhQuery}) rows->Close();
  AttachArchiveRow(false);
  lines_->StoreTab("ArhAprSelTab", kSection);
}

void TArhForm::OnActivate() {
  if (ArhKarteForm) KarteSB->setChecked(ArhKarteForm->isVisible());
}

// The latest month first, whenever the months are read.
void TArhForm::ShowMonths() {
  ArhQuery.Reopen();
  ArhQuery.First();
  for (DataSet* rows : {&ArhAprQuery, &ArhAprSumQuery, &ArhIzmQuery}) rows->Reopen();
  ShowCurrency();
}

void TArhForm::ShowCurrency() {
  const bool euro = !ArhQuery.IsEmpty() &&
                    CurrencyOf(MonthRatesRow(SelectedMonth()).Int("PAMAT_VAL")) == Currency::Euro;
  ValutaLabel->setText(euro ? "EUR" : "Ls");
  if (ArhKarteForm && ArhKarteForm->isVisible()) ArhKarteForm->ShowMonth();
}

void TArhForm::AddToMonth() {
  if (!May(Access::New)) return;
  SingleWindow<TArhNewMonthForm>(this)->ShowModal();
  ShowMonths();
}

void TArhForm::DeleteMonth() {
  if (!May(Access::Delete) || ArhQuery.IsEmpty()) return;
  if (!AskYesNo("Vai tiešām vēlāties dzēst ierakstu?")) return;
  const Prompt warning{"Ieraksts vairs nebūs atjaunojams! Lai turpinātu, nospiediet Ok...",
                       PromptKind::Warning, Buttons::OkCancel};
  if (Ask(warning) != Answer::Ok) return;
  DeleteEmployeeClosedMonth(ArhQuery.Key());
  ShowMonths();
}

void TArhForm::NewLine() {
  if (!May(Access::New)) return;
  if (ArhQuery.IsEmpty()) return ShowError(kNoArchive);
  if (!ArhPpmForm) ArhPpmForm = new PayLineDialog(this, PayLineDialog::Month::Closed);
  ArhPpmForm->on_write = [this](const Record& line) {
    paid_sum_changed_ = UpdateArchivePaidSum(line.Int("ISARC"));
  };
  paid_sum_changed_ = false;
  if (ArhPpmForm->AddLine(ArhQuery.Key(), SelectedMonth())) ShowChangedLines();
}

void TArhForm::EditLine() {
  if (!May(Access::Write)) return;
  if (ArhAprQuery.IsEmpty()) return ShowError(kNoArchive);
  if (!ArhPpmForm) ArhPpmForm = new PayLineDialog(this, PayLineDialog::Month::Closed);
  ArhPpmForm->on_write = [this](const Record& line) {
    paid_sum_changed_ = UpdateArchivePaidSum(line.Int("ISARC"));
  };
  paid_sum_changed_ = false;
  const int line = ArhAprQuery.Key();
  if (!ArhPpmForm->EditLine(line, SelectedMonth())) return;
  ShowChangedLines();
  ArhAprQuery.LocateKey(line);
}

void TArhForm::DeleteLine() {
  if (!May(Access::Delete) || ArhAprQuery.IsEmpty()) return;
  if (!AskYesNo("Dzēst ierakstu?")) return;
  {
    UnitOfWork unit;
    Db().Execute("DELETE FROM A_ARCPPM WHERE ISN = :ISN", {{"ISN", ArhAprQuery.Key()}});
    paid_sum_changed_ = UpdateArchivePaidSum(ArhQuery.Key());
    unit.Commit();
  }
  ShowChangedLines();
}

void TArhForm::Reread() {
  if (!ArhQuery.IsEmpty()) {
    paid_sum_changed_ = UpdateArchivePaidSum(ArhQuery.Key());
    Db().Commit();
  }
  ShowChangedLines();
}

// A paid sum that has changed is shown by reading the months anew.
void TArhForm::ShowChangedLines() {
  if (std::exchange(paid_sum_changed_, false)) return ShowMonths();
  ArhAprQuery.Reopen();
  ArhAprSumQuery.Reopen();
}

void TArhForm::ShowCard(bool shown) {
  if (!shown) {
    if (ArhKarteForm) ArhKarteForm->close();
    KarteSB->setChecked(ArhKarteForm && ArhKarteForm->isVisible());
    return;
  }
  if (!May(Access::Read)) return KarteSB->setChecked(false);
  AttachArchiveRow(true);
  if (!ArhKarteForm) {
    ArhKarteForm = CreateArhKarteForm(this);
    On(ArhKarteForm, &Window::VisibilityChanged, this,
       [this](bool visible) { KarteSB->setChecked(visible); });
  }
  ArhKarteForm->Show();
}

// While the card is open, the data module's archive rows are the selected month's row alone.
void TArhForm::AttachArchiveRow(bool attached) {
  DataSet& row = DataUnitXE().ArcTable;
  row.Close();
  row.SetSql(attached ? "SELECT * FROM A_ARC WHERE ISN = :ISN" : "SELECT * FROM A_ARC");
  row.SetMaster(attached ? &ArhQuery : nullptr);
}

// Adding the employee to a month

TArhNewMonthForm::TArhNewMonthForm(QWidget* owner)
    : Dialog(owner, "ArhNewMonthForm", "Jauns mēnesis") {
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  SetBody(Form({{"Mēnesis", MenesisLCB}}), {.accept = {.name = "OkButton", .text = "Ok"},
                                            .cancel = {.name = "CancelButton", .text = "Atlikt"}});
}

void TArhNewMonthForm::OnShow() {
  MenesisLCB->clear();
  for (const Row& month : Db().Select("SELECT ISN, MEN_S FROM A_ARCPRM ORDER BY MEN_S")) {
    MenesisLCB->addItem(month.Text("MEN_S"), month.Int("ISN"));
  }
  MenesisLCB->setCurrentIndex(-1);
  MenesisLCB->setFocus();
}

bool TArhNewMonthForm::OnAccept() {
  if (MenesisLCB->currentIndex() < 0) {
    ShowError("Nav izvēlēts mēnesis!");
    return false;
  }
  UnitOfWork unit;
  AddEmployeeToClosedMonth(Employees().Key(), MenesisLCB->currentData().toInt());
  unit.Commit();
  return true;
}

Window* CheckArhForm(QWidget* owner) { return SingleWindow<TArhForm>(owner); }

}  // namespace meldrux
