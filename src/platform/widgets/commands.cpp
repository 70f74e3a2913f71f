#include "platform/widgets/commands.h"

namespace meldrux {
namespace {

template <class Control, class Signal>
Control* Make(const Command& command, Signal signal) {
  auto* control = Named<Control>(command.name);
  control->setText(command.text);
  if (!command.icon.isEmpty()) control->setIcon(QIcon::fromTheme(command.icon));
  if (!command.key.isEmpty()) control->setShortcut(command.key);
  control->setToolTip(command.hint);
  if (command.run) On(control, signal, control, command.run);
  return control;
}

}  // namespace

QPushButton* Button(const Command& command) {
  return Make<QPushButton>(command, &QPushButton::clicked);
}

QToolButton* IconButton(const Command& command) {
  auto* button = Make<QToolButton>(command, &QToolButton::clicked);
  if (command.hint.isEmpty()) button->setToolTip(command.text);
  return button;
}

QAction* Action(QWidget* owner, const Command& command) {
  auto* action = Make<QAction>(command, &QAction::triggered);
  action->setParent(owner);
  action->setShortcutVisibleInContextMenu(true);
  owner->addAction(action);
  return action;
}

QToolButton* ActionButton(const QString& name, QAction* action) {
  auto* button = Named<QToolButton>(name);
  button->setDefaultAction(action);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);  // The caret stays in the field being typed.
  return button;
}

}  // namespace meldrux
