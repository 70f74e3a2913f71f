#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

#include "platform/host/error.h"

namespace meldrux {

// Lets `handle` see a control's events of one type first. It gives true for an event that it has
// dealt with, and may throw: OnEvent<QKeyEvent>(edit, QEvent::KeyPress, ...).
template <class Event = QEvent>
void OnEvent(QObject* control, QEvent::Type type,
             std::type_identity_t<std::function<bool(const Event&)>> handle) {
  struct Filter : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() != type) return false;
      bool handled = true;
      Guarded([&] { handled = handle(static_cast<const Event&>(*event)); });
      return handled;
    }

    QEvent::Type type = QEvent::None;
    std::function<bool(const Event&)> handle;
  };
  auto* filter = new Filter;
  filter->type = type;
  filter->handle = std::move(handle);
  filter->setParent(control);
  control->installEventFilter(filter);
}

inline void OnDoubleClick(QObject* control, std::function<void()> run) {
  OnEvent(control, QEvent::MouseButtonDblClick, [run = std::move(run)](const QEvent&) {
    run();
    return true;
  });
}

}  // namespace meldrux
