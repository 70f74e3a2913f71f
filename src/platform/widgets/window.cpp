#include "platform/widgets/window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "platform/host/settings.h"

namespace meldrux {
namespace {

std::vector<QPointer<QWidget>> kept_windows;

}  // namespace

Window::Window(QWidget* owner, const QString& name, const QString& title) : QDialog(owner) {
  setObjectName(name);
  setWindowTitle(title);
}

Window::~Window() {
  if (placement_ && isVisible()) SaveFormPlacement(this, placement_ == Placement::PositionAndSize);
  // Controls outlive the window's own members, and signal as they lose the focus.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

void Window::Prepare() {
  if (std::exchange(order_tabs_, false)) SetTabOrderByLayout(this);
  // Else the first button would take Enter from every field of a window that has no default.
  const auto buttons = findChildren<QPushButton*>();
  const auto is_own_default = [&](QPushButton* b) { return b->window() == this && b->isDefault(); };
  if (std::ranges::none_of(buttons, is_own_default)) {
    for (QPushButton* button : buttons) {
      if (button->window() == this) button->setAutoDefault(false);
    }
  }
  OnShow();
  // Left to itself, Qt would squeeze a new window into two thirds of the screen.
  if (!testAttribute(Qt::WA_Resized)) {
    resize(sizeHint().boundedTo(screen()->availableSize() * 0.95));
  }
  // Qt centres a window on its owner, but the main window is only a strip at the screen's edge.
  if (!testAttribute(Qt::WA_Moved) && qobject_cast<QMainWindow*>(parentWidget())) {
    move(parentWidget()->screen()->availableGeometry().center() - rect().center());
  }
}

bool Window::ShowModal() {
  hide();
  Prepare();
  prepared_ = true;
  return exec() == Accepted;
}

void Window::Show() {
  if (!isVisible()) {
    Prepare();
    prepared_ = true;
  }
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void Window::SetStayOnTop(bool on) {
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
  const bool was_visible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, on);  // This hides the window.
  if (was_visible) show();
}

void Window::setVisible(bool visible) {
  if (visible == isVisible()) return QDialog::setVisible(visible);
  if (visible && !std::exchange(prepared_, false) && !Guarded([this] { Prepare(); })) return;
  if (!visible && placement_) SaveFormPlacement(this, placement_ == Placement::PositionAndSize);
  QDialog::setVisible(visible);
  if (!visible) Guarded([this] { OnHide(); });
  emit VisibilityChanged(visible);
}

void Window::done(int result) {
  bool may_close = false;
  Guarded([&] { may_close = !isVisible() || CanClose(); });
  if (may_close) QDialog::done(result);
}

void Window::RememberPlacement(Placement what) {
  placement_ = what;
  RestoreFormPlacement(this, what == Placement::PositionAndSize);
}

void Window::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  QWidget* focus = focusWidget();
  auto* button = qobject_cast<QAbstractButton*>(focus);
  const bool command = qobject_cast<QPushButton*>(focus) || qobject_cast<QToolButton*>(focus);
  if (enter && event->modifiers() == Qt::NoModifier && command && button->window() == this) {
    if (button->isEnabled()) button->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool Window::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && isVisible()) Guarded([this] { OnActivate(); });
  return QDialog::event(event);
}

void Dialog::SetBody(const LayoutItem& content) { SetBody(content, Ending()); }

void Dialog::SetBody(const LayoutItem& content, Ending ending) {
  if (ending.accept.icon.isEmpty()) ending.accept.icon = "dialog-ok";
  if (ending.cancel.icon.isEmpty()) ending.cancel.icon = "dialog-cancel";
  ending.accept.run = [this] { accept(); };
  ending.cancel.run = [this] { reject(); };
  accept_button_ = Button(ending.accept);

  std::vector<LayoutItem> line = ending.others;
  line.insert(line.end(), {Stretch(), accept_button_, Button(ending.cancel)});
  SetContent(this, VBox({Grow(content), HBox(line)}));
  accept_button_->setDefault(true);
}

void Dialog::accept() {
  bool accepted = false;
  Guarded([&] { accepted = OnAccept(); });
  if (accepted) Window::accept();
}

void KeepUntilExit(QWidget* window) { kept_windows.emplace_back(window); }

void DestroyWindows() {
  const auto windows = std::exchange(kept_windows, {});
  for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
    if (*window) (*window)->hide();
  }
  for (auto window = windows.rbegin(); window != windows.rend(); ++window) delete *window;
}

bool CloseFormIfVisible(QWidget* window) {
  if (window && window->isVisible()) window->close();
  return !window || !window->isVisible();
}

void SaveFormPlacement(const QWidget* window, bool with_size) {
  const QString name = window->objectName();
  RegWriteInt(window->x(), name + "Left");
  RegWriteInt(window->y(), name + "Top");
  if (!with_size) return;
  RegWriteInt(window->height(), name + "Height");
  RegWriteInt(window->width(), name + "Width");
}

void RestoreFormPlacement(QWidget* window, bool with_size) {
  const auto stored = [window](const char* part, int otherwise) {
    const QString name = window->objectName() + part;
    return RegValueExists(name) ? RegReadInt(name) : otherwise;
  };
  const QSize size(stored("Width", window->width()), stored("Height", window->height()));
  if (with_size && size != window->size() && !size.isEmpty()) window->resize(size);

  // A place on a screen that is no longer there would hide the window for good.
  const QPoint place(stored("Left", window->x()), stored("Top", window->y()));
  const QPoint on_title_bar = place + QPoint(window->width() / 2, 10);
  if (place != window->pos() && QGuiApplication::screenAt(on_title_bar)) window->move(place);
}

}  // namespace meldrux
