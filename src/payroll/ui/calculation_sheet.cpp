#include "payroll/ui/calculation_sheet.h"

#include <QMenu>

#include "core/audit.h"
#include "core/calculation_state.h"
#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/rights.h"
#include "core/ui/process_form.h"
#include "payroll/calculation_run.h"
#include "payroll/pay_lines.h"
#include "payroll/ui/launchers.h"
#include "platform/formats/latvian.h"
#include "platform/host/prompts.h"
#include "platform/host/settings.h"

namespace meldrux {
namespace {

constexpr char kSection[] = "Apr";
constexpr int kStaysOnTop = 3;
constexpr int kAuditNoteLength = 250;

DataSet& Employees() { return DataUnitXE().KadriQuery; }

CalculationStatus EmployeeStatus() { return Employees().As<CalculationStatus>("APR_STATUS"); }

bool IsOutOfReach(CalculationStatus status) {
  return status == CalculationStatus::NotEmployed || status == CalculationStatus::Closed;
}

QLabel* Total(QLabel* label) {
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance("0000000,00"));
  return label;
}

}  // namespace

TAprForm::TAprForm(QWidget* owner)
    : Window(owner, "AprForm", "Aprēķinu lapiņa"),
      AprIndQ({.sql = OpenMonthLinesSql()}),
      AprSumQ({.sql = OpenMonthLineSumsSql()}),
      lines_(new PayLinesView(AprIndQ, AprSumQ, "AprSummasDBGrid", "AprSummas2DBGrid")) {
  setWindowFlag(Qt::WindowMinMaxButtonsHint);
  AprIndQ.SetMaster(&Employees());
  AprSumQ.SetMaster(&Employees());
  On(&AprIndQ, &DataSet::CurrentChanged, this, [this] {
    if (isVisible()) RefreshSheet();
  });
  SetContent(this, VBox({MakeHeader(), Grow(lines_), MakeButtons()}));
  MakePopupMenu();
  On(lines_->Detailed(), &DbGrid::RowActivated, this, [this] { EditLine(); });

  resize(CharactersWide(this, 100), fontMetrics().height() * 30);
  RememberPlacement(Placement::PositionAndSize);
  if (RegValueExists("AprFormStyle", kSection)) {
    SetStayOnTop(RegReadInt("AprFormStyle", kSection) == kStaysOnTop);
  }
  lines_->RestoreTab("AprSelTab", kSection);
}

QLayout* TAprForm::MakeHeader() {
  auto* name = new DbText(Employees(), "FULL_NAME");
  auto* number = new DbText(Employees(), "TAB_NR");
  name->setObjectName("FULL_NAME");
  number->setObjectName("Tab_nr");
  QFont bold = name->font();
  bold.setBold(true);
  name->setFont(bold);
  QGridLayout* totals = Cells({{"Bruto summa:", Total(BrutoLabel), "EUR"},
                               {"Summa izmaksai:", Total(IzmaksaiLabel), "EUR"},
                               {"Uzņēmuma soc.nodoklis:", Total(SocNodLabel), "EUR"}});
  return HBox({VBox({name, number, Stretch()}), Stretch(), totals});
}

QLayout* TAprForm::MakeButtons() {
  btAprekinat = Button(
      {.name = "btAprekinat", .text = "Aprēķināt", .icon = "accessories-calculator", .run = [this] {
         Calculate();
       }});
  btAtcelt = Button({.name = "btAtcelt", .text = "Atcelt", .icon = "edit-undo", .run = [this] {
                       CancelCalculation();
                     }});
  btParrekinat =
      Button({.name = "btParrekinat", .text = "Pārrēķināt", .icon = "view-refresh", .run = [this] {
                Recalculate();
              }});
  return HBox({btAprekinat, btAtcelt, btParrekinat, Stretch()});
}

void TAprForm::MakePopupMenu() {
  auto* menu = Named<QMenu>("AprPM", this);
  const auto add = [&](const char* name, const char* text, const char* icon,
                       const QList<QKeySequence>& keys, std::function<void()> run) {
    QAction* action =
        Action(this, {.name = name, .text = text, .icon = icon, .run = std::move(run)});
    action->setShortcuts(keys);
    menu->addAction(action);
    return action;
  };
  edit_line_ = add("Labot1", "Labot", "document-edit", {Qt::Key_F4}, [this] { EditLine(); });
  delete_line_ = add("Dzest", "Dzēst", "edit-delete", {Qt::Key_F8}, [this] { DeleteLine(); });
  menu->addSeparator();
  add("Iepriekjaisdarbinieks1", "Iepriekšējais darbinieks", "go-previous", {Qt::Key_PageUp},
      [] { Employees().Prior(); });
  add("Nkoaisdarbinieks1", "Nākošais darbinieks", "go-next", {Qt::Key_PageDown},
      [] { Employees().Next(); });
  lines_->Detailed()->setContextMenuPolicy(Qt::CustomContextMenu);
  On(lines_->Detailed(), &QWidget::customContextMenuRequested, this,
     [this, menu](const QPoint& at) { menu->popup(lines_->Detailed()->mapToGlobal(at)); });
}

void TAprForm::RefreshSheet() {
  const CalculationStatus status = EmployeeStatus();
  const bool out_of_reach = IsOutOfReach(status);
  btAprekinat->setEnabled(!out_of_reach && status != CalculationStatus::Calculated);
  btAtcelt->setEnabled(!out_of_reach && status == CalculationStatus::Calculated);
  btParrekinat->setEnabled(!out_of_reach);
  // Closed pay stays as it was closed.
  for (QAction* change : {edit_line_, delete_line_}) change->setEnabled(!PayClosed(status));

  const LineTotals totals = out_of_reach ? LineTotals{} : TotalsOf(AprIndQ.AllRows());
  BrutoLabel->setText(FormatMask(totals.gross, "0.00"));
  IzmaksaiLabel->setText(FormatMask(totals.paid_out, "0.00"));
  SocNodLabel->setText(FormatMask(totals.employer, "0.00"));
}

void TAprForm::UpdateSheetButtons(bool cancel_disabled) {
  if (cancel_disabled) {
    for (QPushButton* button : {btAprekinat, btAtcelt, btParrekinat}) button->setEnabled(false);
    return;
  }
  const CalculationStatus status = EmployeeStatus();
  btParrekinat->setEnabled(true);
  btAprekinat->setEnabled(status != CalculationStatus::Calculated);
  btAtcelt->setEnabled(status == CalculationStatus::Calculated || IsOutOfReach(status));
}

void TAprForm::Audit(const QString& doing) const {
  const DataSet& parameters = DataUnitXE().PrmTable;
  const QString note =
      doing + " algu. Darbinieks: " + Employees().Text("TAB_NR") + " " +
      Employees().Text("FULL_NAME") + "; Aprēķina nosaukums: " + parameters.Text("APR_NOS") +
      "; Aprēķina numurs: " + parameters.Text("APR_NR") + "; Mēnesis: " + FormatDate(OpenMonth());
  WriteAuditLog({.action = "Aprēķins",
                 .table = "N_KADRI",
                 .note = note.left(kAuditNoteLength),
                 .key = Employees().Key()});
}

void TAprForm::OnEmployee(const QString& doing, const std::function<void(int employee)>& work) {
  const int employee = Employees().Key();
  if (employee <= 0) return;
  const ProgressScope progress;
  Audit(doing);
  AprIndQ.Close();
  AprSumQ.Close();
  const auto shown = qScopeGuard([this] { Guarded([this] { ShowLines(); }); });
  work(employee);
}

void TAprForm::Calculate() {
  if (!HasRight(Right::Calculate)) return;
  OnEmployee("Aprēķina", [](int employee) { AprVudu(employee); });
}

void TAprForm::CancelCalculation() {
  if (!HasRight(Right::CancelCalculation)) return;
  OnEmployee("Atceļ", [](int) { AtcDarbVudu(kCurrentEmployee); });
}

// One employee calculated anew leaves a complete calculation complete, if he was calculated.
void TAprForm::Recalculate() {
  if (!HasRight(Right::Calculate) || !HasRight(Right::CancelCalculation)) return;
  OnEmployee("Pārrēķina", [](int employee) { RecalculateEmployee(employee); });
}

void TAprForm::EditLine() {
  if (!HasRight(Right::Calculation, Access::Write) || PayClosed(EmployeeStatus())) return;
  if (AprIndQ.IsEmpty()) return ShowError("Nav ko labot...");
  if (!PpmForm) {
    PpmForm = new PayLineDialog(this, PayLineDialog::Month::Open);
    PpmForm->on_write = [](const Record& line) { UpdateEmployeeMonth(line.Int("ISKADRI")); };
  }
  const int line = AprIndQ.Key();
  // Also when the change was refused or cancelled: another user may have closed the month or his
  // pay meanwhile, and the sheet then shows what is so now.
  PpmForm->EditLine(line, read_for_);
  Employees().RefreshRow();
  ShowLines();
  AprIndQ.LocateKey(line);
}

void TAprForm::DeleteLine() {
  if (!HasRight(Right::Calculation, Access::Delete) || PayClosed(EmployeeStatus())) return;
  if (AprIndQ.IsEmpty()) return ShowError("Nav ko dzēst...");
  if (!AskYesNo("Dzēst ierakstu?")) return;
  // Refused, the line stays and the sheet shows what the database holds now.
  const auto shown = qScopeGuard([this] {
    Guarded([this] {
      Employees().RefreshRow();
      ShowLines();
    });
  });
  DeleteOpenMonthLine(AprIndQ.Key(), read_for_);
}

void TAprForm::ShowLines() {
  read_for_ = OpenMonth();
  AprIndQ.Reopen();
  AprSumQ.Reopen();
  RefreshSheet();
}

void TAprForm::OnShow() {
  CheckProcessForm(parentWidget());
  Employees().Open();
  ShowLines();
  lines_->Detailed()->setFocus();
}

void TAprForm::OnHide() {
  lines_->StoreTab("AprSelTab", kSection);
  AprIndQ.Close();
  AprSumQ.Close();
}

// A calculation elsewhere may have changed the lines meanwhile.
void TAprForm::OnActivate() {
  if (!AprIndQ.IsOpen() || !AprSumQ.IsOpen()) ShowLines();
}

Window* CheckAprForm(QWidget* owner) { return SingleWindow<TAprForm>(owner); }

}  // namespace meldrux
