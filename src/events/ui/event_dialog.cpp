#include "events/ui/event_dialog.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

#include "core/data_module.h"
#include "core/month_hold.h"
#include "core/rights.h"
#include "events/event_rules.h"
#include "personnel/ui/launchers.h"

namespace meldrux {
namespace {

bool MaySaveEvents() { return HasRight(Right::Events, Access::Write); }

// A payment or a deduction that his closed pay would not pay goes to the next month, if the user
// agrees; nothing when he does not.
std::optional<EventOutcome> SaveAsAgreed(EventRow& event) {
  try {
    return SaveEvent(event);
  } catch (const PayClosedForEntry& closed) {
    if (!AskYesNo(closed.Message())) return std::nullopt;
  }
  return SaveEvent(event, EventAudit::Logged, ClosedPay::SaveForNextMonth);
}

}  // namespace

void RereadOpenMonth() {
  DataSet& parameters = DataUnitXE().PrmTable;
  if (parameters.IsOpen() && !parameters.IsEditing()) parameters.Reopen();
}

EventDialog::EventDialog(QWidget* owner, const QString& name, const QString& title)
    : Dialog(owner, name, title) {}

std::optional<int> EventDialog::EnterNew(EventKind kind, int employee) {
  event_.Start(kind, employee);
  return Run();
}

std::optional<int> EventDialog::EnterStored(int key, QDate listed_for) {
  if (!event_.Take(key, listed_for)) return std::nullopt;
  if (MaySaveEvents()) AuditEvent(event_, "Labo");
  return Run();
}

std::optional<int> EventDialog::Run() {
  const auto drop_unsaved = qScopeGuard([this] { event_.Close(); });
  if (!ShowModal()) return std::nullopt;
  if (document_) SaveDocument();
  return event_.Key();
}

void EventDialog::SetEditor(const LayoutItem& editor) { SetEditor(editor, Extras()); }

void EventDialog::SetEditor(const LayoutItem& editor, const Extras& extras) {
  editor_ = Panel(editor);
  std::vector<LayoutItem> body = {editor_};
  if (extras.panel) body.emplace_back(extras.panel);
  if (extras.document) {
    document_ = new DocumentPanel(*extras.document);
    body.emplace_back(document_);
  }
  SetBody(VBox(body), {.accept = {.name = "OkBB", .text = "Saglabāt"},
                       .cancel = {.name = "CancelBB", .text = "Atlikt"}});
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool EventDialog::IsViewOnly() const { return event_.Stored() && !MaySaveEvents(); }

QString EventDialog::DocumentNumber() const {
  return document_ ? document_->Choice().number : QString();
}

void EventDialog::OnShow() {
  editor_->setEnabled(!IsViewOnly());
  AcceptButton()->setEnabled(MaySaveEvents());
  if (document_) {
    document_->Reset(event_.Key());
    document_->setEnabled(!IsViewOnly());
  }
  if (first_control_) first_control_->setFocus();
  Load();
}

bool EventDialog::OnAccept() {
  if (!MaySaveEvents()) return false;
  event_.Flush();
  if (document_) document_choice_ = document_->Choice();
  std::optional<EventOutcome> saved;
  try {
    const QScopedValueRollback saving(changing_, true);
    Gather();
    saved = SaveAsAgreed(event_);
  } catch (const FieldError& refusal) {
    Ask({.text = refusal.Message(), .kind = refusal_kind_});
    emit event_.FieldRefused(refusal.Field());
    return false;
  } catch (const MonthClosedForEntry&) {
    // The form keeps what was typed; the next one starts on the month now open.
    RereadOpenMonth();
    throw;
  }
  if (!saved) return false;
  Saved();
  if (const QString notice = saved->Notice(); !notice.isEmpty()) ShowMessage(notice);
  return true;
}

// The event stays saved whatever becomes of its document.
void EventDialog::SaveDocument() {
  EventDocument document{
      .choice = document_choice_, .employee = event_.Employee(), .event = event_.Key()};
  const EventKind kind = event_.Kind();
  if (kind == EventKind::Vacation || kind == EventKind::SickLeave ||
      kind == EventKind::BusinessTrip) {
    document.days = {event_.Date("DAT_S"), event_.Date("DAT_B")};
  }
  if (kind == EventKind::Vacation) document.period = {event_.Date("DAT_1"), event_.Date("DAT_2")};
  try {
    AddEventDocument(document);
  } catch (const Error& error) {
    ShowError(error.Message(), error.Details());
  } catch (const std::exception& error) {
    ShowError("Kļūda saglabājot dokumentu!", error.what());
  }
}

void EventDialog::OnChange(const QStringList& fields, std::function<void()> handler) {
  event_.field_changed.Add([=, this](const QString& field) {
    if (changing_ || !isVisible() || !fields.contains(field)) return;
    const QScopedValueRollback reacting(changing_, true);
    handler();
  });
}

DbEdit* EventDialog::Edit(const QString& name, const QString& field) {
  return Renamed(name, new DbEdit(event_, field));
}

DbCheckBox* EventDialog::CheckBox(const QString& name, const QString& field, const QString& text) {
  return Renamed(name, new DbCheckBox(event_, field, text));
}

DbComboBox* EventDialog::ComboBox(const QString& name, const QString& field,
                                  const Choices& choices) {
  return Renamed(name, new DbComboBox(event_, field, choices));
}

QGroupBox* EventDialog::PeriodGroup(const QString& suffix) {
  DbEdit* from = Edit("Dat_s" + suffix, "DAT_S");
  first_control_ = from;
  DbEdit* to = Edit("Dat_b" + suffix, "DAT_B");
  return Renamed("periodsGB",
                 Group(" Periods ", HBox({Form({{"No", from}}), Form({{"Līdz", to}}), Stretch()})));
}

}  // namespace meldrux
