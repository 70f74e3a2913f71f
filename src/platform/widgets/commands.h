#pragma once

#include <QAction>
#include <QPushButton>
#include <QToolButton>
#include <functional>

#include "platform/host/error.h"

namespace meldrux {

// Connects a handler that may throw; its failure goes to the error dialog. The handler takes all
// of the signal's arguments or none.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection On(const Sender* sender, Signal signal, const QObject* context,
                           Handler handler) {
  return [&]<class Owner, class... Arguments>(void (Owner::*)(Arguments...)) {
    if constexpr (std::is_invocable_v<Handler>) {
      return QObject::connect(sender, signal, context, [handler] { Guarded(handler); });
    } else {
      return QObject::connect(sender, signal, context, [handler](Arguments... arguments) {
        Guarded([&] { handler(arguments...); });
      });
    }
  }(signal);
}

// A new control with its object name: Named<QCheckBox>("cbEuro", "Konvertēt uz EUR").
template <class Control, class... Arguments>
Control* Named(const QString& name, Arguments&&... arguments) {
  auto* control = new Control(std::forward<Arguments>(arguments)...);
  control->setObjectName(name);
  return control;
}

// Something the user can order, as a button or a menu item.
struct Command {
  QString name;
  QString text;
  QString icon;  // A name in the icon theme.
  QString hint;
  QKeySequence key;
  std::function<void()> run;
};

// Enter presses it only while it has the focus, or when it is made the default.
QPushButton* Button(const Command& command);
// Shows only its icon, with the hint, else the text, as its tip.
QToolButton* IconButton(const Command& command);
// Its key works anywhere in the window of `owner`. Add it to menus as needed.
QAction* Action(QWidget* owner, const Command& command);
// A flat button with icon and text that follows an action.
QToolButton* ActionButton(const QString& name, QAction* action);

}  // namespace meldrux
