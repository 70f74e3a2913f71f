#include "payroll/ui/calculation_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>

#include "core/audit.h"
#include "core/data_module.h"
#include "core/lookups.h"
#include "core/rights.h"
#include "core/ui/selection_dialog.h"
#include "payroll/calculation_run.h"
#include "payroll/closing.h"
#include "payroll/ui/calculation_sheet.h"
#include "payroll/ui/launchers.h"
#include "platform/formats/latvian.h"
#include "platform/host/prompts.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/heading.h"

namespace meldrux {
namespace {

constexpr int kAuditNoteLength = 250;

DataSet& Parameters() { return DataUnitXE().Parameters(); }

CalculationKind Kind() { return Parameters().As<CalculationKind>("APR_VEIDS"); }

QString KindName(CalculationKind kind) {
  switch (kind) {
    case CalculationKind::Advance:
      return "Avanss";
    case CalculationKind::Interim:
      return "Starpizmaksas";
    default:
      return "Zoze";
  }
}

// The kind, number and name of the calculation are chosen by whoever may run one of its commands
// or change the calculations; to anybody else the window only shows them.
bool MayChangeCalculation() {
  return HasRight(Right::Calculation, Access::Write) || HasRight(Right::Calculate) ||
         HasRight(Right::CancelCalculation) || HasRight(Right::CloseCalculation);
}

void EditParameters() {
  if (!Parameters().IsEditing() && MayChangeCalculation()) Parameters().Edit();
}

}  // namespace

TAprekinsForm::TAprekinsForm(QWidget* owner)
    : Window(owner, "AprekinsForm", "Aprēķins"),
      Apr_veidsDBRadioGroup(new DbRadioGroup(Parameters(), "APR_VEIDS", " Veids ",
                                             {{"Avanss", CalculationKind::Advance},
                                              {"Starpizmaksas", CalculationKind::Interim},
                                              {"Zoze", CalculationKind::Salary}})),
      Apr_nrDBComboBox(new DbComboBox(Parameters(), "APR_NR")),
      Apr_nosDBEdit(new DbEdit(Parameters(), "APR_NOS")) {
  Apr_veidsDBRadioGroup->setObjectName("Apr_veidsDBRadioGroup");
  Apr_nrDBComboBox->setObjectName("Apr_nrDBComboBox");
  Apr_nosDBEdit->setObjectName("Apr_nosDBEdit");
  Apr_nosDBEdit->setMinimumWidth(CharactersWide(this, 24));

  QToolButton* Label4 = Named<QToolButton>("Label4");
  Label4->setText("&Numurs");
  Label4->setToolTip("Aprēķinu saraksts");
  Label4->setAutoRaise(true);
  On(Label4, &QToolButton::clicked, this, [this] { ShowCalculations(); });

  QGridLayout* fields = Cells({{Label4, Apr_nrDBComboBox},
                               {"Nosaukums", Apr_nosDBEdit},
                               {"Strādā / nestrādā", StradaStaticText},
                               {"Aprēķināts / nav", AprStaticText}});
  fields->setColumnStretch(1, 1);
  SetContent(this, VBox({WindowHeading("Algas aprēķins / atcelšana"),
                         HBox({Apr_veidsDBRadioGroup, Grow(fields)}), MakeButtons()}));

  // The number follows its own changes; the kind's name waits until the user leaves the group.
  On(Apr_nrDBComboBox, &QComboBox::activated, this, [this] { ShowCalculationStatus(); });
  On(Apr_veidsDBRadioGroup, &RadioGroup::IndexChanged, this, [this] {
    if (isVisible() && refresh_) ShowCalculationStatus();
  });
  FollowKindFocus();
}

// Leaving the kind for another control names the calculation after the kind chosen.
void TAprekinsForm::FollowKindFocus() {
  On(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    const auto inside = [this](QWidget* widget) {
      return widget && Apr_veidsDBRadioGroup->isAncestorOf(widget);
    };
    if (!inside(old) && inside(now)) kind_on_entry_ = Apr_veidsDBRadioGroup->Index();
    if (inside(old) && !inside(now) && Apr_veidsDBRadioGroup->Index() != kind_on_entry_) {
      NameAfterKind();
    }
  });
}

QLayout* TAprekinsForm::MakeButtons() {
  AprBitBtn = Button(
      {.name = "AprBitBtn", .text = "Aprēķināt", .icon = "accessories-calculator", .run = [this] {
         Calculate();
       }});
  AtcBitBtn = Button({.name = "AtcBitBtn", .text = "Atcelt", .icon = "edit-undo", .run = [this] {
                        CancelCalculation();
                      }});
  NoslBitBtn =
      Button({.name = "NoslBitBtn", .text = "Noslēgt", .icon = "document-close", .run = [this] {
                CloseCalculation();
              }});
  QPushButton* selection = Button({.name = "AtlaseSpeedButton",
                                   .text = "Atlase / &kārtošana",
                                   .icon = "view-filter",
                                   .run = [] { CheckAtlaseForm()->ShowModal(); }});
  QPushButton* leave =
      Button({.name = "IzietBitBtn", .text = "Iziet", .icon = "dialog-close", .run = [this] {
                PostParameters();
                reject();
              }});
  return VBox({HBox({AprBitBtn, AtcBitBtn, NoslBitBtn}), HBox({selection, Stretch(), leave})});
}

void TAprekinsForm::OnShow() {
  if (!Parameters().IsModified()) stored_ = ShownCalculation::AsShown();
  CheckAtlaseForm("023006", false);
  FillNumbers();
  refresh_ = true;
  ShowCalculationStatus();
  EditParameters();
  NameAfterKind();
  AprBitBtn->setFocus();
}

void TAprekinsForm::OnHide() {
  Guarded([this] { PostParameters(); });
}

void TAprekinsForm::PostParameters() {
  if (!Parameters().IsEditing()) return;
  if (!MayChangeCalculation()) return Parameters().Cancel();
  try {
    PostCalculationChoice(stored_);
  } catch (const Error&) {
    // What is shown next is the calculation as it is.
    Parameters().Cancel();
    throw;
  }
}

void TAprekinsForm::NameAfterKind() {
  if (!MayChangeCalculation()) return;
  EditParameters();
  Parameters().Set("APR_NOS", KindName(Kind()));
}

void TAprekinsForm::FillNumbers() {
  Choices numbers;
  for (const int number : OfferedCalculationNumbers()) {
    numbers.emplace_back(QString::number(number), number);
  }
  Apr_nrDBComboBox->SetChoices(numbers);
}

void TAprekinsForm::ShowCalculationStatus() {
  // The counts are those of the kind and the number chosen.
  if (Parameters().IsModified()) Guarded([this] { PostParameters(); });
  const auto [counts, status, counted] = SettleCalculationStatus();
  stored_ = ShownCalculation::AsShown();
  StradaStaticText->setText(QString("%1 / %2 ").arg(counts.working).arg(counts.not_working));
  AprStaticText->setText(QString("%1 / %2 ").arg(counts.calculated).arg(counts.not_calculated));
  EditParameters();
  ApplyCommands(CommandsFor(Kind(), counted, commands_));
  FillNumbers();
}

void TAprekinsForm::ApplyCommands(const RunCommands& commands) {
  commands_ = commands;
  AprBitBtn->setEnabled(commands.calculate);
  AtcBitBtn->setEnabled(commands.cancel);
  NoslBitBtn->setEnabled(commands.close);
  const bool choosing = commands.number_and_kind && MayChangeCalculation();
  Apr_nrDBComboBox->setEnabled(choosing);
  Apr_veidsDBRadioGroup->setEnabled(choosing);
  if (TAprForm* sheet = ExistingWindow<TAprForm>()) sheet->UpdateSheetButtons(!commands.cancel);
}

void TAprekinsForm::Audit(const QString& doing) const {
  const QString note = doing +
                       " algu. Darbinieks: Visi; Aprēķina nosaukums: " + Apr_nosDBEdit->text() +
                       "; Aprēķina numurs: " + Apr_nrDBComboBox->currentText() +
                       "; Mēnesis: " + FormatDate(OpenMonth());
  WriteAuditLog({.action = "Aprēķins", .note = note.left(kAuditNoteLength)});
}

void TAprekinsForm::Operate(const std::function<void()>& operation) {
  refresh_ = false;
  const auto refresh = qScopeGuard([this] {
    refresh_ = true;
    Guarded([this] { ShowCalculationStatus(); });
  });
  operation();
}

void TAprekinsForm::Calculate() {
  if (!HasRight(Right::Calculate)) return;
  Operate([this] {
    // The kind decides the run, and is checked with the rest under the run's hold.
    const ShownCalculation shown = ShownCalculation::AsShown();
    PostParameters();
    Audit("Aprēķina");
    Db().Commit();
    const QString filter = CheckAtlaseForm()->Chosen().GetWhere("AND", TableSet::OpenMonth);
    AprVudu(kAllEmployees, filter, shown);
    Db().Commit();
  });
}

void TAprekinsForm::CancelCalculation() {
  if (!HasRight(Right::CancelCalculation)) return;
  Operate([this] {
    const ShownCalculation shown = ShownCalculation::AsShown();
    PostParameters();
    Audit("Atceļ");
    AtcVudu(shown);
  });
}

void TAprekinsForm::CloseCalculation() {
  if (!HasRight(Right::CloseCalculation)) return;
  Operate([this] {
    // The kind decides the closing, and is checked with the rest under the closing's hold.
    const ShownCalculation shown = ShownCalculation::AsShown();
    PostParameters();
    Audit("Noslēdz");
    Db().Commit();
    if (CountDbConnections() >= 2) {
      Ask({.text = "Ar programmu strādā vēl kāds!", .kind = PromptKind::Error});
      return;
    }
    CloseShownCalculation(shown);
    Db().Commit();
  });
}

void TAprekinsForm::ShowCalculations() {
  PostParameters();
  CheckAprekiniForm(this)->ShowModal();
  Parameters().Reopen();
  ShowCalculationStatus();
}

// The list of calculations

TAprekini::TAprekini(QWidget* owner)
    : Window(owner, "Aprekini", "Aprekini"),
      Current({.sql = "SELECT ISN, NOS, APR_NR, STATUS, DAT_I FROM A_APR ORDER BY APR_NR",
               .table = "A_APR"}),
      Archived({.sql = R"(
          SELECT A_ARCAPR.ISN, A_ARCPRM.MEN_S, A_ARCAPR.NOS, A_ARCAPR.APR_NR, A_ARCAPR.DAT_I
          FROM A_ARCAPR JOIN A_ARCPRM ON A_ARCAPR.ISARCPRM = A_ARCPRM.ISN
          ORDER BY A_ARCPRM.MEN_S, A_ARCAPR.APR_NR)"}) {
  // Only the name: a number or a status changed by hand would let lines escape cancelling and be
  // paid twice.
  Current.SetAutoEdit(true);
  Current.SetPermission([](DataSet::Change change) {
    return change == DataSet::Change::Edit && HasRight(Right::Calculation, Access::Write);
  });
  // The open calculation's name is also the current calculation's.
  Current.on_write.Add([this](DataSet::Change) {
    if (Current.As<CalculationStatus>("STATUS") == CalculationStatus::Closed) return;
    Db().Execute("UPDATE N_PRM SET APR_NOS = :nos WHERE APR_NR = :nr",
                 {{"nos", Current.Value("NOS")}, {"nr", Current.Int("APR_NR")}});
  });
  auto* current =
      new DbGrid("AprGrid", Current,
                 {{.field = "ISN", .title = "Isn"},
                  {.field = "NOS", .title = "Aprēķina nosaukums", .width = 30, .editable = true},
                  {.field = "APR_NR", .title = "Numurs"},
                  {.field = "STATUS", .title = "Statuss"},
                  {.field = "DAT_I", .title = "Noslēgšanas datums"}});
  auto* archived = new DbGrid("ArcAprGrid", Archived,
                              {{.field = "ISN", .title = "Isn"},
                               {.field = "MEN_S", .title = "Mēnesis"},
                               {.field = "NOS", .title = "Apreķina nosaukums", .width = 30},
                               {.field = "APR_NR", .title = "Numurs"},
                               {.field = "DAT_I", .title = "Noslēgšanas datums"}});
  SetContent(this, Tabs({{"Tekošais mēnesis", current}, {"Arhīva mēnešiem", archived}}));
  resize(CharactersWide(this, 80), fontMetrics().height() * 20);
}

void TAprekini::OnShow() {
  Current.Reopen();
  Archived.Reopen();
}

void TAprekini::OnHide() {
  Guarded([this] { Current.FinishEditing(); });
}

TAprekini* CheckAprekiniForm(QWidget* owner) { return SingleWindow<TAprekini>(owner); }

Window* CheckAprekinsForm(QWidget* owner) { return SingleWindow<TAprekinsForm>(owner); }

}  // namespace meldrux
