#pragma once

#include <QWidget>
#include <functional>

#include "platform/host/error.h"

// Works a real window as a user would, finding its controls by object name. A control that is
// missing, hidden or disabled throws, which fails the test.

namespace meldrux {

class Window;

template <class Control = QWidget>
Control& Find(const QWidget& window, const QString& name) {
  Control* found = nullptr;
  for (QObject* child : window.findChildren<QObject*>(name)) {
    auto* control = dynamic_cast<Control*>(child);
    // Windows that this one owns may use the same names.
    const auto* widget = qobject_cast<QWidget*>(child);
    if (control && widget && widget->window() == window.window()) return *control;
    if (!found) found = control;
  }
  if (!found) throw Error(QString("%1 has no such control: %2").arg(window.objectName(), name));
  return *found;
}

// These turn to the control's page first.
void Click(QWidget& window, const QString& button);
// Replaces the text, and leaves the focus in the control.
void Type(QWidget& window, const QString& control, const QString& text);
// An item of a combo box, a radio group, a list or a tab widget, by its text.
void Choose(QWidget& window, const QString& control, const QString& item);
void Check(QWidget& window, const QString& box, bool checked = true);
// A menu item, by its object name or its text without "&".
void Trigger(QWidget& window, const QString& action);
void ClickTitle(QWidget& window, const QString& grid, const QString& field);

// To whichever control of the window has the focus.
void Press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
void TypeKeys(QWidget& window, const QString& text);

// What an edit, a label, a combo box or a button shows.
QString TextOf(const QWidget& window, const QString& control);
// A grid's rows, each the texts of its visible cells joined by "|".
QStringList GridTexts(const QWidget& window, const QString& grid);

// When the modal window with this object name is next shown, `work` is done in it; if it is then
// still open, it is closed as cancelled. A modal window that nobody waits for fails the test, and
// so does one that is waited for and never comes.
void WhenShown(const QString& name, std::function<void(QWidget& window)> work);

// The visible window with this object name, or null.
QWidget* ShownWindow(const QString& name);

// Shows a window that its command's launcher gives, anew when it is still shown from before, so
// that it starts as the command would open it.
Window& ShowAnew(Window* window);

// Saves a picture when MELDRUX_SCREENSHOTS names a folder; by default under the window's name.
void Snapshot(QWidget& window, const QString& name = {});
// The same without letting the event loop run first, for a window that no other may see.
void SnapshotAsIs(QWidget& window, const QString& name);

// Makes WhenShown work for as long as it lives.
class ModalWatcher : public QObject {
 public:
  ModalWatcher();
  ~ModalWatcher() override;

  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace meldrux
