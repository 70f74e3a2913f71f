#include "core/ui/record_commands.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "core/confirmations.h"
#include "platform/host/prompts.h"
#include "platform/widgets/commands.h"

namespace meldrux {

RecordCommands::RecordCommands(QWidget* owner, const QString& menu_name, Handlers handlers)
    : QObject(owner), menu_(Named<QMenu>(menu_name, owner)) {
  const auto make = [&](const char* text, const char* icon, QKeyCombination key,
                        const std::function<void()>& own, std::function<void()> plain) {
    QAction* action =
        Action(owner, {.text = text, .icon = icon, .key = key, .run = own ? own : plain});
    menu_->addAction(action);
    return action;
  };
  add = make("Jauns", "list-add", Qt::Key_F6, handlers.add, [this] { rows_->Append(); });
  edit = make("Labot", "document-edit", Qt::Key_F4, handlers.edit, [this] { rows_->Edit(); });
  save = make("Saglabāt", "document-save", Qt::Key_F2, handlers.save,
              [this] { PostConfirmed(*rows_); });
  cancel = make("Atcelt", "edit-undo", Qt::Key_F3, handlers.cancel, [this] { rows_->Cancel(); });
  remove = make("Dzēst", "edit-delete", Qt::Key_F8, handlers.remove, [this] { rows_->Delete(); });
  menu_->addSeparator();
  prior = make("Iepriekšējais", "go-previous", Qt::Key_PageUp, {}, [this] { rows_->Prior(); });
  next = make("Nākošais", "go-next", Qt::Key_PageDown, {}, [this] { rows_->Next(); });
  menu_->addSeparator();
  first = make("Pirmais", "go-first", Qt::CTRL | Qt::Key_Home, {}, [this] { rows_->First(); });
  last = make("Pēdējais", "go-last", Qt::CTRL | Qt::Key_End, {}, [this] { rows_->Last(); });
  menu_->addSeparator();
  escape = make("Atlikt/Aizvērt", "dialog-close", Qt::Key_Escape, {},
                [this, owner, close = handlers.close] {
                  // A row that nothing has been typed into holds nothing to ask about.
                  if (rows_->IsEditing() && !HoldsTyping()) rows_->Cancel();
                  if (!rows_->IsEditing()) return close ? close() : void(owner->close());
                  if (AskYesNo("Atlikt izmaiņas?", PromptKind::Warning)) cancel->trigger();
                });
  Serve(owner);
  ShowButtons();
}

bool RecordCommands::HoldsTyping() const {
  try {
    rows_->Flush();
  } catch (const FieldError&) {
    return true;  // Something was typed, if not something that fits.
  }
  return rows_->IsModified();
}

void RecordCommands::Follow(DataSet* rows) {
  if (rows_) rows_->disconnect(this);
  rows_ = rows;
  if (rows) connect(rows, &DataSet::StateChanged, this, &RecordCommands::ShowButtons);
  ShowButtons();
}

void RecordCommands::Serve(QWidget* window) {
  for (QAction* action : menu_->actions()) {
    if (!action->isSeparator()) window->addAction(action);
  }
  window->installEventFilter(this);
  for (QLineEdit* box : window->findChildren<QLineEdit*>()) box->installEventFilter(this);
}

bool RecordCommands::eventFilter(QObject* watched, QEvent* event) {
  const bool is_box = qobject_cast<QLineEdit*>(watched);
  if (event->type() == QEvent::ContextMenu && !is_box) {
    menu_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  // An edit box would keep Ctrl+Home and Ctrl+End for itself.
  if (event->type() != QEvent::ShortcutOverride || !is_box) return false;
  const QKeySequence key = static_cast<QKeyEvent*>(event)->keyCombination();
  return key == first->shortcut() || key == last->shortcut();
}

void RecordCommands::ShowButtons() {
  const bool open = rows_ && rows_->IsOpen();
  const bool editing = open && rows_->IsEditing();
  for (QAction* action : {add, edit}) action->setEnabled(open && !editing);
  for (QAction* action : {save, cancel}) action->setEnabled(editing);
  for (QAction* action : {remove, prior, next, first, last, escape}) action->setEnabled(open);
}

}  // namespace meldrux
