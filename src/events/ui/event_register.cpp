#include "events/ui/event_register.h"

#include "core/data_module.h"
#include "core/month_hold.h"
#include "core/rights.h"
#include "core/worktime/employee_work_time.h"
#include "events/event_rules.h"
#include "events/ui/event_forms.h"
#include "events/ui/launchers.h"
#include "platform/host/settings.h"

namespace meldrux {
namespace {

constexpr int kStaysOnTop = 3;

DataSet& Employees() { return DataUnitXE().KadriQuery; }

// None while he is being hired and has no row yet.
int CurrentEmployee() { return Employees().IsInserting() ? 0 : Employees().Key(); }

// A card that is being edited is left as it is.
void RereadEmployees() {
  if (Employees().IsOpen() && !Employees().IsEditing()) Employees().Reopen();
}

}  // namespace

TIzmForm::TIzmForm(QWidget* owner)
    : Window(owner, "IzmForm", "Izmaiņas"),
      qIzmInd({.sql = EventListSql()}),
      grid_(new DbGrid("IzmIndDBGrid", qIzmInd,
                       {{.field = "NOS", .title = "Nosaukums", .width = 28},
                        {.field = "IZM_TEXT_CALC", .title = "Piezīmes", .width = 62},
                        {.field = "IZMAKSAS_DATUMS", .title = "Izmaksas datums"}})),
      kind_menu_(Named<QMenu>("JaunsPM", this)) {
  qIzmInd.SetMaster(&Employees());
  MakeKindMenu();
  MakePopupMenu();
  SetContent(this, VBox({Grow(grid_), MakeButtons()}));
  On(grid_, &DbGrid::RowActivated, this, [this] { EditCurrent(); });
  On(&Employees(), &DataSet::ValueChanged, this, [this] { ShowEmployeeName(); });

  SetStayOnTop(RegReadInt("IzmFormStyle", "Izm") == kStaysOnTop);
  RememberPlacement(Placement::PositionAndSize);
  grid_->RememberLayout();
}

void TIzmForm::MakeKindMenu() {
  kind_menu_->setToolTipsVisible(true);
  for (const EventFormEntry& entry : EventForms()) {
    if (!entry.in_menu) continue;
    if (entry.starts_group) kind_menu_->addSeparator();
    QAction* item = kind_menu_->addAction(entry.caption);
    item->setData(static_cast<int>(entry.kind));
    item->setToolTip(entry.hint);
    On(item, &QAction::triggered, this, [this, item] { IzmNewClick(item); });
  }
}

void TIzmForm::MakePopupMenu() {
  auto* menu = Named<QMenu>("IzmPM", this);
  const auto add = [&](const char* text, const char* icon, const QList<QKeySequence>& keys,
                       std::function<void()> run) {
    QAction* action = Action(this, {.text = text, .icon = icon, .run = std::move(run)});
    action->setShortcuts(keys);
    menu->addAction(action);
  };
  add("Jauns", "list-add", {Qt::Key_F6, Qt::Key_Insert}, [this] { ShowKindMenu(); });
  add("Labot", "document-edit", {Qt::Key_F4}, [this] { EditCurrent(); });
  add("Dzēst", "edit-delete", {Qt::Key_F8, Qt::Key_Delete}, [this] { DeleteCurrent(); });
  add("Iziet", "dialog-close", {Qt::Key_Escape}, [this] { close(); });
  menu->addSeparator();
  add("Iepriekšējais darbinieks", "go-previous", {Qt::Key_PageUp}, [] { Employees().Prior(); });
  add("Nākošais darbinieks", "go-next", {Qt::Key_PageDown}, [] { Employees().Next(); });
  Action(this, {.key = Qt::SHIFT | Qt::Key_Insert, .run = [this] { RepeatLastKind(); }});

  setContextMenuPolicy(Qt::CustomContextMenu);
  On(this, &QWidget::customContextMenuRequested, this,
     [this, menu](const QPoint& at) { menu->popup(mapToGlobal(at)); });
}

QLayout* TIzmForm::MakeButtons() {
  new_button_ = Button({.name = "JaunsBB", .text = "&Jauns", .icon = "list-add", .run = [this] {
                          RepeatLastKind();
                        }});
  QToolButton* kinds =
      IconButton({.name = "JaunsSB", .icon = "go-down", .hint = "Izmaiņas veids", .run = [this] {
                    ShowKindMenu();
                  }});
  QBoxLayout* pair = HBox({new_button_, kinds});
  pair->setSpacing(0);
  return HBox({pair,
               Button({.name = "LabotBB",
                       .text = "&Labot",
                       .icon = "document-edit",
                       .run = [this] { EditCurrent(); }}),
               Button({.name = "DzestBB",
                       .text = "&Dzēst",
                       .icon = "edit-delete",
                       .run = [this] { DeleteCurrent(); }}),
               Stretch()});
}

void TIzmForm::IzmNew(EventKind kind, int employee, const EventPreset& preset) {
  if (!HasRight(Right::Events, Access::New) || employee <= 0) return;
  // An employee has one time sheet a month, which the calculation reads: a second is never made.
  if (kind == EventKind::TimeSheet || kind == EventKind::PlannedTimeSheet) {
    const Row sheet = EmployeeWorkTime(employee).SheetEvent(OpenMonth(), kind);
    if (sheet) return IzmEdit(sheet.Int("ISN"), employee);
  }
  EventDialog* form = GetIzmForm(this, kind);
  if (!form) return;
  if (preset.pay_code != -1) form->Preset(preset);
  if (const auto saved = form->EnterNew(kind, employee)) ShowChanges(employee, saved);
}

void TIzmForm::IzmEdit(int event, int employee, QDate listed_for) {
  if (!HasRight(Right::Events, Access::Read)) return;
  const auto kind = ListedEventKind(event, employee);
  EventDialog* form = kind ? GetIzmForm(this, *kind) : nullptr;
  if (form && form->EnterStored(event, listed_for)) ShowChanges(employee, event);
}

bool TIzmForm::IzmDelete(int event, const QString& question, QDate listed_for) {
  EventRow row;
  if (!HasRight(Right::Events, Access::Delete) || !row.Take(event, listed_for)) return false;
  if (!MayDeleteEvent(row)) return false;
  if (!AskYesNo(question, PromptKind::Warning)) return false;
  const int employee = row.Employee();
  EventOutcome deleted;
  try {
    deleted = DeleteEvent(row);
  } catch (const MonthClosedForEntry&) {
    RereadOpenMonth();
    ShowChanges(employee, event);
    throw;
  }
  ShowChanges(employee, std::nullopt);
  if (const QString notice = deleted.Notice(); !notice.isEmpty()) ShowMessage(notice);
  return true;
}

// An event may have changed other events, and the working year on the card.
void TIzmForm::ShowChanges(int employee, std::optional<int> event) {
  if (employee != CurrentEmployee()) return;
  Employees().RefreshRow();
  if (!qIzmInd.IsOpen()) return;
  const int position = qIzmInd.Position();
  qIzmInd.Reopen();
  event ? qIzmInd.LocateKey(*event) : qIzmInd.MoveTo(std::min(position, qIzmInd.Count() - 1));
}

void TIzmForm::IzmNewClick(QAction* item) {
  if (!HasRight(Right::Events, Access::New)) return;
  LastKindItem = item;
  new_button_->setToolTip("Jauns - " + item->text());
  IzmNew(static_cast<EventKind>(item->data().toInt()), CurrentEmployee());
}

void TIzmForm::RepeatLastKind() { LastKindItem ? IzmNewClick(LastKindItem) : ShowKindMenu(); }

void TIzmForm::ShowKindMenu() {
  kind_menu_->popup(new_button_->mapToGlobal(new_button_->rect().bottomLeft()));
}

void TIzmForm::EditCurrent() {
  if (qIzmInd.IsEmpty()) return;
  IzmEdit(qIzmInd.Key(), CurrentEmployee(), qIzmInd.Date("DATUMS"));
}

void TIzmForm::DeleteCurrent() {
  if (qIzmInd.IsEmpty()) return;
  IzmDelete(qIzmInd.Key(), kDeleteQuestion, qIzmInd.Date("DATUMS"));
}

void TIzmForm::ShowEmployeeName() {
  setWindowTitle("Izmaiņas - " + Employees().Text("VARDS") + " " + Employees().Text("UZVARDS"));
}

void TIzmForm::OnShow() {
  RereadEmployees();
  Employees().Open();
  qIzmInd.Reopen();
  ShowEmployeeName();
  grid_->setFocus();
}

void TIzmForm::OnHide() {
  qIzmInd.Close();
  RereadEmployees();
}

// A calculation, a month's closing or a dismissal may have changed the events meanwhile.
void TIzmForm::OnActivate() { qIzmInd.Reopen(); }

TIzmForm* CheckIzmForm(QWidget* owner) { return SingleWindow<TIzmForm>(owner); }

}  // namespace meldrux
