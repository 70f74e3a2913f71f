#include "personnel/ui/record_toolbar.h"

#include <QFrame>
#include <QScreen>
#include <QWindow>

#include "core/confirmations.h"
#include "core/data_module.h"
#include "personnel/salary.h"
#include "personnel/ui/dismissal_dialogs.h"
#include "personnel/ui/hire_dialog.h"
#include "personnel/ui/launchers.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

constexpr QSize kIconSize(22, 22);
// Room for the two title bars that the window manager adds.
constexpr int kGapAboveForm = 48;

QToolButton* Flat(QToolButton* button) {
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  button->setIconSize(kIconSize);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QWidget* Divider() {
  auto* line = new QFrame;
  line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
  return line;
}

QString CaptionOf(const DataSet& rows) {
  if (rows.IsInserting()) return "Jauns ieraksts";
  return rows.IsEditing() ? "Ieraksta labošana" : "Ieraksta apskats";
}

}  // namespace

TToolsForm::TToolsForm(QWidget* owner)
    : Window(owner, "ToolsForm", "Serviss"),
      commands_(new RecordCommands(this, "ToolsPM",
                                   {.add = [this] { New(); },
                                    .save = [this] { Save(); },
                                    .cancel = [this] { Undo(); },
                                    .remove = [this] { Delete(); },
                                    .close = [this] { CloseForm(); }})) {
  // The focus stays on the card, in the field being typed.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_AlwaysShowToolTips);
  SetContent(this, MakeButtons());
  layout()->setContentsMargins(4, 4, 4, 4);
  layout()->setSpacing(2);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  RememberPlacement(Placement::Position);

  for (QAction* action : actions())
    connect(action, &QAction::triggered, this, &TToolsForm::FocusForm);
  connect(copy_button_, &QToolButton::clicked, this, &TToolsForm::FocusForm);
}

QLayout* TToolsForm::MakeButtons() {
  const auto button = [](const char* name, QAction* action, const char* hint) {
    action->setToolTip(hint);
    return Flat(ActionButton(name, action));
  };
  copy_button_ = Flat(IconButton({.name = "CopySB",
                                  .icon = "edit-copy",
                                  .hint = "Jauns darbinieks ar šī darbinieka datiem",
                                  .run = [this] { Copy(); }}));
  return HBox({button("NewSB", commands_->add, "Jauns ieraksts"),
               button("EditSB", commands_->edit, "Labot ierakstu"),
               button("SaveSB", commands_->save, "Saglabāt izmaiņas"),
               button("UndoSB", commands_->cancel, "Atcelt izmaiņas"),
               button("DeleteSB", commands_->remove, "Atlaist darbinieku vai dzest ierakstu"),
               Divider(), button("FirstSB", commands_->first, "Pirmais ieraksts"),
               button("PriorSB", commands_->prior, "Iepriekšējais ieraksts"),
               button("NextSB", commands_->next, "Nākošais ieraksts"),
               button("LastSB", commands_->last, "Pēdējais ieraksts"), Divider(),
               Flat(IconButton({.name = "CloseSpeedButton",
                                .icon = "dialog-close",
                                .hint = "Aizvērt logu",
                                .run = [this] { CloseForm(); }})),
               copy_button_});
}

void TToolsForm::BindRecord(Window* form, DataSet& rows, const QString& letters) {
  ReleaseForm();
  rows.Open();
  form_ = form;
  rows_ = &rows;
  rights_ = letters;
  rows.Tag = kTagAskToSave;
  RestrictTo(rows, letters);
  rows.SetAutoEdit(true);
  commands_->Follow(&rows);
  Serve(form);
  On(&rows, &DataSet::StateChanged, this, [this] { UpdateToolState(); });
  UpdateToolState();
}

void TToolsForm::ReleaseForm() {
  if (!rows_) return;
  if (rows_->IsEditing()) {
    const bool may_save = Grants(rows_->IsInserting() ? Access::New : Access::Write);
    may_save&& AskYesNo("Vai saglabāt izmaiņas?") ? PostConfirmed(*rows_) : rows_->Cancel();
  }
  CloseForm();
  Unbind();
}

void TToolsForm::Unbind() {
  hide();
  form_ = nullptr;
  commands_->Follow(nullptr);
  if (DataSet* rows = std::exchange(rows_, nullptr)) {
    rows->disconnect(this);
    rows->Tag = 0;
    rows->SetAutoEdit(false);
    rows->SetPermission({});
  }
}

void TToolsForm::ShowWithForm() {
  const auto come_up = [this] {
    if (!form_ || !form_->isVisible() || isVisible()) return;
    if (!testAttribute(Qt::WA_Moved)) {
      const int top = form_->y() - sizeHint().height() - kGapAboveForm;
      move(form_->x(), std::max(top, form_->screen()->availableGeometry().top()));
    }
    AttachRecord();
    StartRowIfEmpty();
    FocusForm();
  };
  QMetaObject::invokeMethod(
      this, [come_up] { Guarded(come_up); }, Qt::QueuedConnection);
}

void TToolsForm::DetachRecord() { hide(); }

void TToolsForm::AttachRecord() {
  if (!form_) return;
  // Keeps it above the card without also covering other programs.
  create();
  windowHandle()->setTransientParent(form_->windowHandle());
  show();
  FocusForm();
}

void TToolsForm::FocusForm() {
  if (form_) form_->activateWindow();
}

// A card is never left without its toolbar.
bool TToolsForm::CanClose() { return CloseFormIfVisible(form_); }

void TToolsForm::UpdateToolState() {
  setWindowTitle(CaptionOf(*rows_));
  copy_button_->setEnabled(commands_->add->isEnabled());
  if (!rows_->IsOpen()) CloseForm();
}

bool TToolsForm::ServesEmployees() const { return rows_ == &DataUnitXE().KadriQuery; }

void TToolsForm::New() {
  if (!Grants(Access::New)) return;
  ServesEmployees() ? HireEmployee(form_) : rows_->Append();
}

void TToolsForm::Save() {
  if (!Grants(Access::Write)) return;
  if (!ServesEmployees()) return PostConfirmed(*rows_);
  rows_->Flush();
  ApplyDueSalary(*rows_);
  PostConfirmed(*rows_);
  rows_->Reopen();  // A new or renamed employee takes his place in the list.
}

void TToolsForm::Undo() {
  rows_->Cancel();
  StartRowIfEmpty();
}

void TToolsForm::Delete() {
  if (!Grants(Access::Delete)) return;
  if (!ServesEmployees()) return rows_->Delete();
  // Dismissing changes the row, but it is the right to delete that allows it.
  RestrictTo(*rows_, rights_ + static_cast<char>(Access::Write));
  const auto restore = qScopeGuard([this] {
    if (rows_) RestrictTo(*rows_, rights_);
  });
  DeleteOrDismiss(form_);
}

void TToolsForm::Copy() {
  if (Grants(Access::New) && ServesEmployees()) CopyEmployee(form_);
}

void TToolsForm::CloseForm() { form_ ? form_->close() : close(); }

void TToolsForm::StartRowIfEmpty() {
  if (rows_ && rows_->IsEmpty()) New();
}

TToolsForm* CheckToolsForm(QWidget* owner) { return SingleWindow<TToolsForm>(owner); }

void BindRecord(Window* card, DataSet& rows, const QString& letters) {
  CheckToolsForm(card->parentWidget())->BindRecord(card, rows, letters);
}

void ShowToolsForm() {
  if (TToolsForm* tools = ExistingWindow<TToolsForm>()) tools->ShowWithForm();
}

void HideToolsForm() {
  if (TToolsForm* tools = ExistingWindow<TToolsForm>()) tools->Unbind();
}

void WithToolsDetached(const std::function<void()>& show_modal) {
  TToolsForm* tools = ExistingWindow<TToolsForm>();
  if (!tools || !tools->isVisible()) return show_modal();
  tools->DetachRecord();
  const auto attach = qScopeGuard([tools] { tools->AttachRecord(); });
  show_modal();
}

}  // namespace meldrux
